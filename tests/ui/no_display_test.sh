#!/usr/bin/env bash
# The window without a display: one line that says a display is needed and
# exit status 1, never Qt's abort with its advice to reinstall.
#   no_display_test.sh QUORVANE
set -uo pipefail
quorvane=$1
fail=0
check() {
    local what=$1; shift
    local out rc
    out=$("$@" 2>&1 </dev/null); rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q "quorvane: the window needs a display" <<<"$out" ||
        grep -q -i "reinstall" <<<"$out"; then
        echo "FAIL ($what): exit $rc, output: $out"
        fail=1
    fi
}
check "no DISPLAY" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvane"
# A display that is named but does not exist.
check "DISPLAY=:4097" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4097 XAUTHORITY=/nonexistent "$quorvane"
# A platform named on the command line needs no DISPLAY: the window starts
# (and waits in its connection dialog until the time-out ends it).
starts() {
    local what=$1; shift
    timeout 5 "$@" >/dev/null 2>&1 </dev/null
    local rc=$?
    if [ "$rc" -ne 124 ]; then
        echo "FAIL ($what): exit $rc, the window did not start"
        fail=1
    fi
}
starts "-platform offscreen" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvane" \
    -platform offscreen
starts "QT_QPA_PLATFORM=offscreen" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    "$quorvane"
exit $fail
