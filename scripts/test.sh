#!/usr/bin/env bash
# Builds the project twice, plain and under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite in both builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain sanitize

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp"

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
echo "== plain build"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
echo "== sanitizer build"
ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs"
