#!/usr/bin/env bash
# Ctrl+C while quorvane-gen.exe writes, under Wine: the write is held in
# FlushFileBuffers of the temporary file (Wine flushes with fsync, which the
# preload library of tests/support holds), then the process gets SIGINT,
# which Wine hands to the console control handler as CTRL_C_EVENT. Passes
# when the process ended, no temporary file is left and the file it would
# have replaced is as it was.
#   interrupt-under-wine.sh WINE-RUN TOOL.exe HOLD-LIBRARY SAMPLE.json
set -euo pipefail
wine_run=$1 tool=$2 hold=$3 sample=$4
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/out"
printf 'old' > "$work/out/OrdersGet.cpp"
printf 'old' > "$work/out/OrdersGet.h"

QUORVANE_HOLD_FSYNC_MARKER=$work/held LD_PRELOAD=$hold \
    "$wine_run" "$tool" --table "Z:$sample" --class COrdersGet --dir "Z:$work/out" --yes \
    --settings "Z:$work/settings.ini" </dev/null >"$work/stdout" 2>"$work/stderr" &
pid=$!
for _ in $(seq 300); do
    [ -e "$work/held" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -e "$work/held" ]; then
    echo "the tool never reached FlushFileBuffers of its temporary file" >&2
    cat "$work/stderr" >&2
    exit 1
fi
ls -a "$work/out" | grep -q '\.tmp$' || { echo "no temporary file while held" >&2; exit 1; }

kill -INT "$pid"
status=0
wait "$pid" || status=$?
pid=
failed=0
if [ "$status" -eq 0 ]; then
    echo "the tool ended with status 0 after Ctrl+C" >&2
    failed=1
fi
if ls -a "$work/out" | grep '\.tmp$' >&2; then
    echo "a temporary file was left" >&2
    failed=1
fi
for f in OrdersGet.cpp OrdersGet.h; do
    if [ "$(cat "$work/out/$f")" != old ]; then
        echo "$f was changed" >&2
        failed=1
    fi
done
echo "interrupted: exit status $status; folder: $(ls -a "$work/out" | tr '\n' ' ')"
exit "$failed"
