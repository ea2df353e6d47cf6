#!/usr/bin/env bash
# Pictures of the Options sheet (both pages), the About box and a full-row
# list, taken under Xvfb. The About box shows a live connection of the test
# bed when the bed can be started, otherwise the disconnected row.
#   scripts/screenshot-widgets.sh [output folder]   (default build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain >/dev/null
build="$top/build"
out=${1:-$build/screenshots}
mkdir -p "$out"
cmake --build "$build" --target widget_screenshots quorvane_relabel -j 8 >/dev/null

bed=$(mktemp -d /tmp/quorvane-shots-XXXXXX)
trap '"$top/testbed/bed.sh" stop "$bed" >/dev/null 2>&1 || true; rm -rf "$bed"' EXIT
dsn=()
if "$top/testbed/bed.sh" start "$bed" --driver "$build/testbed/libquorvane_relabel.so" >/dev/null 2>&1; then
    # shellcheck disable=SC1091
    . "$bed/env.sh"
    dsn=(QuorvaneSqlServer)
fi
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/ui/widget_screenshots" "$out" "${dsn[@]}"
