#!/usr/bin/env bash
# Builds the core and quorvane-gen for 64-bit Windows in build-windows/
# (MinGW-w64, installed with Wine when missing), with the tests that CTest
# runs under Wine:  ctest --test-dir build-windows
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/scripts/bootstrap.sh" windows
