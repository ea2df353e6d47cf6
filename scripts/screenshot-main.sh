#!/usr/bin/env bash
# Pictures of the main window connected to the sample data source (the test
# bed's MariaDB presented as SQL Server), with sp_orders selected and
# executed, of the connection and Generate Class dialogs, of a maximized
# restart, a 420 px wide window and a focused row; taken under Xvfb with a
# window manager (openbox), as a desktop would show them.
#   scripts/screenshot-main.sh [output folder]   (default build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain >/dev/null
build="$top/build"
out=${1:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --build "$build" --target window_screenshot quorvane_relabel -j 8 >/dev/null

bed=$(mktemp -d /tmp/quorvane-main-shots-XXXXXX)
trap '"$top/testbed/bed.sh" stop "$bed" >/dev/null 2>&1 || true; rm -rf "$bed"' EXIT
"$top/testbed/bed.sh" start "$bed" --driver "$build/testbed/libquorvane_relabel.so" >/dev/null
# shellcheck disable=SC1091
. "$bed/env.sh"
# The read-me pane shows the sample's Readme.txt from the working folder.
mkdir -p "$bed/work"
cp "$top/scripts/sample/Readme.txt" "$bed/work/"
cd "$bed/work"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  "$0" "$1"; rc=$?
  kill "$wm"
  exit "$rc"' "$build/tests/ui/window_screenshot" "$out"
