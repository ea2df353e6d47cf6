#!/usr/bin/env bash
# Builds Quorvane and starts its window on the sample data source: a private
# MariaDB server (the test bed of testbed/bed.sh) with sample procedures,
# which a small test driver presents as "Microsoft SQL Server". It is
# MariaDB standing in for SQL Server. The server runs in a temporary folder
# and is stopped when the window closes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain
build="$top/build"

# QT_QPA_PLATFORM=offscreen starts the window without a display, for
# scripted checks.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run-sample: no display; run it in a desktop session, under xvfb-run," \
         "or with QT_QPA_PLATFORM=offscreen" >&2
    exit 1
fi

bed=$(mktemp -d /tmp/quorvane-sample-XXXXXX)
cleanup() {
    "$top/testbed/bed.sh" stop "$bed" >/dev/null 2>&1 || true
    rm -rf "$bed"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "run-sample: starting the sample MariaDB server in $bed"
"$top/testbed/bed.sh" start "$bed" --driver "$build/testbed/libquorvane_relabel.so" >/dev/null

# Offer only the sample data source: the SQL Server-kind entry of the bed,
# under the name QuorvaneSample, in a driver-manager setup of its own.
sample="$bed/sample"
mkdir -p "$sample" "$bed/work"
cp "$bed/odbcinst.ini" "$sample/odbcinst.ini"
: > "$sample/odbc.ini"
awk '/^\[/{keep = ($0 == "[QuorvaneSqlServer]")} keep' "$bed/odbc.ini" |
    sed -e 's/^\[QuorvaneSqlServer\]$/[QuorvaneSample]/' \
        -e 's/^Description=.*/Description=Sample: MariaDB standing in for SQL Server/' \
        > "$sample/user-odbc.ini"
export ODBCSYSINI="$sample" ODBCINI="$sample/user-odbc.ini"

# The read-me pane shows Readme.txt of the working folder.
cp "$top/scripts/sample/Readme.txt" "$bed/work/"
cd "$bed/work"
echo "run-sample: choose QuorvaneSample in the connection dialog and press OK"
"$build/ui/quorvane" || true
