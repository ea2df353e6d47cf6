#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (the tests' cross-compiling
# emulator): a Wine prefix of the build folder's own, made on first use, the
# MinGW runtime DLLs on the program search path, Wine's own messages off.
#   wine-run.sh PROGRAM.exe [ARGUMENT]...
# QUORVANE_WINEPREFIX names the prefix (default: wine-prefix beside this
# run's build folder, given by QUORVANE_WINE_BUILD).
set -euo pipefail
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || true)
if [ -z "$wine" ]; then
    echo "wine-run.sh: wine64 is not installed (scripts/bootstrap.sh windows installs it)" >&2
    exit 2
fi
export WINEPREFIX=${QUORVANE_WINEPREFIX:-${QUORVANE_WINE_BUILD:?}/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop integration, no mono or gecko installer prompts in a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=d}
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:${gcc_dlls//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
exec "$wine" "$@"
