#!/usr/bin/env bash
# The TDS test server for the tests, reached through FreeTDS.
#
#   tds-bed.sh start DIR [--with-bed MARIADB_DIR] [--catalog FILE]...
#                              start the server in DIR with the catalogs of
#                              testbed/tds/ (or the files given)
#   tds-bed.sh stop DIR        stop the server of DIR by its pid
#
# DIR gets the pid, port and request log (requests.jsonl), odbcinst.ini with
# the FreeTDS driver, odbc.ini with a DSN per catalog (system sources),
# user-odbc.ini and env.sh. With --with-bed, the MariaDB bed's drivers and
# sources (system and user) are copied in as well, so one ODBCSYSINI/ODBCINI
# reaches both servers. Nothing under /etc is read or
# written; the server listens on a free port of 127.0.0.1 only.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
freetds=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so

usage() { echo "usage: $0 start DIR [--with-bed DIR] [--catalog FILE]... | stop DIR" >&2; exit 2; }

# shellcheck source=pid-file.sh
. "$here/pid-file.sh"

stop_server() { stop_by_pid_file "$1/tds.pid" 5; }

start() {
    local dir=$1 bed=$2
    shift 2
    local catalogs=("$@")
    [ ${#catalogs[@]} -gt 0 ] || catalogs=("$here"/tds/*.json)
    if [ ! -f "$freetds" ]; then
        echo "tds-bed.sh: FreeTDS ($freetds) is not installed; scripts/bootstrap.sh installs tdsodbc" >&2
        exit 1
    fi
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    stop_server "$dir"
    rm -f "$dir/tds.port" "$dir/requests.jsonl" "$dir/tds-dsns.ini"
    local args=()
    for c in "${catalogs[@]}"; do args+=(--catalog "$c"); done
    # setsid: the server outlives this script and its process group.
    setsid python3 "$here/tds_server.py" "${args[@]}" --log "$dir/requests.jsonl" \
        --port-file "$dir/tds.port" --pid-file "$dir/tds.pid" --odbc-ini "$dir/tds-dsns.ini" \
        </dev/null >"$dir/tds-server.log" 2>&1 &
    local pid=$!
    for _ in $(seq 1 100); do
        [ -s "$dir/tds.port" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "tds-bed.sh: the server did not start:" >&2
            cat "$dir/tds-server.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    [ -s "$dir/tds.port" ] || { echo "tds-bed.sh: no port after 5 s" >&2; stop_server "$dir"; exit 1; }
    {
        [ -n "$bed" ] && [ -f "$bed/odbcinst.ini" ] && { cat "$bed/odbcinst.ini"; echo; }
        echo "[QuorvaneFreeTDS]"
        echo "Description=FreeTDS, for the Quorvane TDS test server"
        echo "Driver=$freetds"
    } > "$dir/odbcinst.ini"
    {
        [ -n "$bed" ] && [ -f "$bed/odbc.ini" ] && cat "$bed/odbc.ini"
        cat "$dir/tds-dsns.ini"
    } > "$dir/odbc.ini"
    # The MariaDB bed's user sources stay the user's.
    : > "$dir/user-odbc.ini"
    [ -n "$bed" ] && [ -f "$bed/user-odbc.ini" ] && cp "$bed/user-odbc.ini" "$dir/user-odbc.ini"
    cat > "$dir/env.sh" <<ENV
# Source this to use the TDS test server of $dir.
export ODBCSYSINI='$dir'
export ODBCINI='$dir/user-odbc.ini'
export QUORVANE_TDS_BED='$dir'
export QUORVANE_TDS_PORT=$(cat "$dir/tds.port")
ENV
    echo "TDS test server running in $dir (port $(cat "$dir/tds.port"), pid $(cat "$dir/tds.pid"))"
}

[ $# -ge 2 ] || usage
cmd=$1 dir=$2
shift 2
case "$cmd" in
    start)
        bed="" catalogs=()
        while [ $# -gt 0 ]; do
            case "$1" in
                --with-bed) bed=$2; shift 2 ;;
                --catalog) catalogs+=("$2"); shift 2 ;;
                *) usage ;;
            esac
        done
        start "$dir" "$bed" "${catalogs[@]}"
        ;;
    stop)
        [ -d "$dir" ] && stop_server "$(cd "$dir" && pwd)"
        ;;
    *) usage ;;
esac
