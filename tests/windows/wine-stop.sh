#!/usr/bin/env bash
# Stops the wineserver of the build folder's Wine prefix (wine-run.sh), so
# no process of the tests outlives them.
set -euo pipefail
export WINEPREFIX=${QUORVANE_WINEPREFIX:-${QUORVANE_WINE_BUILD:?}/wine-prefix}
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=$(command -v wineserver)
[ -d "$WINEPREFIX" ] || exit 0
"$server" -k 2>/dev/null || true
