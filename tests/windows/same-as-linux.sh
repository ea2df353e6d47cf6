#!/usr/bin/env bash
# quorvane-gen.exe under Wine and quorvane-gen of the Linux build, given the
# same commands against the same bed: their standard output and the files
# they write are the same bytes.
#   same-as-linux.sh WINE-RUN TOOL.exe LINUX-TOOL SAMPLES-FOLDER
# Exits 77 (skipped) when the Linux tool has not been built.
set -euo pipefail
wine_run=$1 win_tool=$2 linux_tool=$3 samples=$4
[ -x "$linux_tool" ] || { echo "no Linux tool at $linux_tool: build it first"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run SIDE COMMAND...: runs the tool of SIDE (linux or windows) in
# $work/SIDE, paths given relative to it; its output goes to $work/SIDE.out.
run() {
    local side=$1
    shift
    mkdir -p "$work/$side"
    if [ "$side" = linux ]; then
        (cd "$work/$side" && "$linux_tool" "$@" --settings settings.ini) >>"$work/$side.out" 2>&1 || true
    else
        (cd "$work/$side" && "$wine_run" "$win_tool" "$@" --settings settings.ini) >>"$work/$side.out" 2>&1 || true
    fi
}

both() {
    run linux "$@"
    run windows "$@"
}

cp "$samples"/*.json "$work/"
both --connect DSN=QuorvaneSqlServer --list
both --connect DSN=QuorvaneOddNames --list
both --connect DSN=QuorvaneAnywhere --describe list_orders
both --connect DSN=QuorvaneSqlServer --describe sp_orders --execute
both --connect DSN=QuorvaneSqlServer --procedure sp_orders --execute --class COrders --dir . \
    --guid 1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D
both --table ../orders_get.json --class COrdersGet --dir . --guid 0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0
mkdir -p "$work/linux/project" "$work/windows/project"
both --connect DSN=QuorvaneSqlServer --init-project project/project.json --match 'sp_[no]*'
both --project project/project.json
both --project project/project.json --check

# The settings files differ in kind (QSettings' INI, the profile functions'
# UTF-16 INI), and a project's new headers get GUIDs of their own; all else
# is compared byte for byte.
rm -f "$work/linux/settings.ini" "$work/windows/settings.ini"
guid='[0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{12}'
sed -i -E "s/$guid/GUID/g" "$work"/linux/project/*.h "$work"/windows/project/*.h
if ! diff -r "$work/linux" "$work/windows" >&2; then
    echo "the files written differ" >&2
    failed=1
fi
if ! cmp "$work/linux.out" "$work/windows.out"; then
    diff -u "$work/linux.out" "$work/windows.out" >&2 || true
    failed=1
fi
echo "compared: $(find "$work/linux" -type f | wc -l) files, $(wc -l < "$work/linux.out") lines of output"
exit "$failed"
