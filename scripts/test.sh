#!/usr/bin/env bash
# Builds the project twice, plain and under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite in both builds;
# then builds the core and quorvane-gen for Windows and runs their tests
# under Wine. Each part says how long it took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain sanitize

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp"

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
echo "== plain build (both builds took ${SECONDS} s to build)"
start=$SECONDS
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
echo "== sanitizer build (plain tests: $((SECONDS - start)) s)"
start=$SECONDS
ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs"
echo "== Windows build (sanitizer tests: $((SECONDS - start)) s)"
start=$SECONDS
"$top/scripts/bootstrap.sh" windows
echo "== Windows tests under Wine (Windows build: $((SECONDS - start)) s)"
start=$SECONDS
ctest --test-dir "$top/build-windows" --output-on-failure -j "$jobs"
echo "== done (Windows tests: $((SECONDS - start)) s; all: ${SECONDS} s)"
