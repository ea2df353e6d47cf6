#!/usr/bin/env bash
# A private MariaDB server for the tests, relabelled through the test driver.
#
#   bed.sh start DIR [--driver PATH] [--bench] [--bench-large] [--bench-listing]
#                                                start a server in DIR, load the samples
#   bed.sh stop DIR                              stop the server of DIR by its pid
#
# Everything lives in DIR: data, socket, pid file, log, odbcinst.ini, the
# system sources' odbc.ini, the user's user-odbc.ini and env.sh (exports
# ODBCSYSINI and ODBCINI for other scripts).
# Nothing under /etc is read or written; the server listens on its unix
# socket and on a free port of 127.0.0.1. --bench also loads 10,000
# procedures and one of 500 parameters into the database quorvane_bench;
# --bench-large 50,000 procedures into quorvane_bench_large;
# --bench-listing 100,000 into quorvane_bench_listing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage() { echo "usage: $0 start DIR [--driver PATH] [--bench] [--bench-large] [--bench-listing] | stop DIR" >&2; exit 2; }

# shellcheck source=pid-file.sh
. "$here/pid-file.sh"

stop_server() { stop_by_pid_file "$1/mariadb.pid" 30; }

# The server runs as whoever starts the bed. As root it must be told so; a
# plain user gets a socket-authenticated account of their own name, which is
# also what the driver logs in as when a DSN names no user.
if [ "$(id -u)" -eq 0 ]; then
    db_user=root
    run_as=(--user=root)
    socket_user=()
else
    db_user=$(id -un)
    run_as=()
    socket_user=(--auth-root-socket-user="$db_user")
fi

port_is_free() {
    ! ss -Hltn "sport = :$1" 2>/dev/null | grep -q .
}

# Starts mariadbd on a free port; prints the port. Retries when another bed
# took the same port in the meantime.
launch() {
    local dir=$1 attempt port pid
    for attempt in $(seq 1 20); do
        port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
        port_is_free "$port" || continue
        mariadbd --no-defaults "${run_as[@]}" --datadir="$dir/data" --socket="$dir/mariadb.sock" \
            --pid-file="$dir/mariadb.pid" --port="$port" --bind-address=127.0.0.1 \
            --log-error="$dir/mariadb.log" --tmpdir="$dir/tmp" --skip-log-bin \
            --innodb-buffer-pool-size=16M --innodb-log-file-size=16M \
            --skip-name-resolve --max-connections=200 >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do
            if mariadb-admin --no-defaults --socket="$dir/mariadb.sock" -u"$db_user" ping >/dev/null 2>&1; then
                echo "$port"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "bed.sh: the server did not start; see $dir/mariadb.log" >&2
    return 1
}

write_ini() {
    local dir=$1 driver=$2 port=$3 sock=$1/mariadb.sock
    cat > "$dir/odbcinst.ini" <<INI
[MariaDB]
Description=MariaDB Connector/ODBC
Driver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so

[QuorvaneRelabel]
Description=MariaDB relabelled for the Quorvane tests
Driver=$driver
INI
    dsn() { # name driver dbmsName database hide [extra...]
        echo "[$1]"
        echo "Description=Quorvane test bed: $1"
        echo "Driver=$2"
        [ -n "$3" ] && echo "DbmsName=$3"
        [ -n "$5" ] && echo "HideFunctions=$5"
        echo "SOCKET=$sock"
        echo "DATABASE=$4"
        echo "USER=$db_user"
        shift 5
        local line
        for line in "$@"; do echo "$line"; done
        echo
    }
    local mssql="INITSTMT=SET SESSION sql_mode='MSSQL'"
    {
        dsn QuorvaneSqlServer QuorvaneRelabel "Microsoft SQL Server" quorvane_sample "" "$mssql"
        dsn QuorvaneSybaseServer QuorvaneRelabel "SQL Server" quorvane_sample "" "$mssql"
        dsn QuorvaneAnywhere QuorvaneRelabel "Adaptive Server Anywhere" quorvane_anywhere ""
        dsn QuorvaneSqlAnywhere QuorvaneRelabel "Sybase SQL Anywhere" quorvane_anywhere ""
        dsn QuorvaneMariaDB MariaDB "" quorvane_sample ""
        dsn QuorvaneNoProcedures QuorvaneRelabel "Microsoft SQL Server" quorvane_sample 67 "$mssql"
        dsn QuorvaneNoProcedureColumns QuorvaneRelabel "Microsoft SQL Server" quorvane_sample 66 "$mssql"
        dsn QuorvaneEmpty QuorvaneRelabel "Microsoft SQL Server" quorvane_empty "" "$mssql"
        dsn QuorvaneSlow QuorvaneRelabel "Microsoft SQL Server" quorvane_slow "" "$mssql"
        dsn QuorvaneBench QuorvaneRelabel "Microsoft SQL Server" quorvane_bench "" "$mssql"
        dsn QuorvaneBenchLarge QuorvaneRelabel "Microsoft SQL Server" quorvane_bench_large "" "$mssql"
        dsn QuorvaneBenchListing QuorvaneRelabel "Microsoft SQL Server" quorvane_bench_listing "" "$mssql"
        dsn QuorvaneTrial QuorvaneRelabel "Microsoft SQL Server" quorvane_trial "" "$mssql"
        dsn QuorvaneNoUndo QuorvaneRelabel "Microsoft SQL Server" quorvane_trial "" "$mssql
TxnCapable=0"
        dsn QuorvaneOddNames QuorvaneRelabel "Microsoft SQL Server" quorvane_odd "" "$mssql" \
            "ProcedureNameSuffix=;1"
        dsn QuorvaneShadowed MariaDB "" quorvane_sample ""
    } > "$dir/odbc.ini"
    # The user's own sources, in a file apart as a user has them: one of
    # their own, and one that hides the system source of its name.
    {
        dsn QuorvaneUser QuorvaneRelabel "Microsoft SQL Server" quorvane_sample "" "$mssql"
        dsn QuorvaneShadowed QuorvaneRelabel "Microsoft SQL Server" quorvane_sample "" "$mssql"
    } > "$dir/user-odbc.ini"
    cat > "$dir/env.sh" <<ENV
# Source this to use the test bed of $dir.
export ODBCSYSINI='$dir'
export ODBCINI='$dir/user-odbc.ini'
export QUORVANE_TESTBED='$dir'
export QUORVANE_TESTBED_PORT=$port
export QUORVANE_TESTBED_SOCKET='$sock'
ENV
}

bench_sql() {
    echo "CREATE DATABASE quorvane_bench; USE quorvane_bench;"
    echo "DELIMITER ;;"
    for i in $(seq -w 1 9999); do
        echo "CREATE PROCEDURE bench_proc_$i (IN p INT) SELECT p;;"
    done
    local params="" body=""
    for i in $(seq 1 500); do
        params+="${params:+, }IN p$i INT"
    done
    echo "CREATE PROCEDURE bench_wide ($params) SELECT p1;;"
    echo "DELIMITER ;"
}

bench_large_sql() {
    echo "CREATE DATABASE quorvane_bench_large; USE quorvane_bench_large;"
    echo "DELIMITER ;;"
    seq -f "CREATE PROCEDURE large_proc_%05g (IN p INT) SELECT p;;" 1 50000
    echo "DELIMITER ;"
}

bench_listing_sql() {
    echo "CREATE DATABASE quorvane_bench_listing; USE quorvane_bench_listing;"
    echo "DELIMITER ;;"
    seq -f "CREATE PROCEDURE listed_proc_%06g (IN p INT) SELECT p;;" 1 100000
    echo "DELIMITER ;"
}

start() {
    local dir=$1 driver=$2 bench=$3 large=$4 listing=$5
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ -e "$dir/data" ] && [ ! -e "$dir/.quorvane-testbed" ]; then
        echo "bed.sh: $dir/data exists and is not a test bed; not touching it" >&2
        exit 1
    fi
    stop_server "$dir"
    rm -rf "$dir/data" "$dir/tmp"
    mkdir -p "$dir/data" "$dir/tmp"
    touch "$dir/.quorvane-testbed"
    # The bed's own tmpdir: two beds installing at once in a shared /tmp
    # trip over each other's temporary tables. --force goes on where the
    # machine cannot look up its own host name; the bed needs none.
    mariadb-install-db --no-defaults "${run_as[@]}" --datadir="$dir/data" --skip-test-db \
        --auth-root-authentication-method=socket "${socket_user[@]}" --force \
        --tmpdir="$dir/tmp" > "$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; exit 1; }
    local port
    port=$(launch "$dir")
    local client=(mariadb --no-defaults --socket="$dir/mariadb.sock" -u"$db_user")
    "${client[@]}" < "$here/sample.sql"
    "${client[@]}" < "$here/odd_names.sql"
    if [ "$bench" = 1 ]; then
        bench_sql | "${client[@]}"
    fi
    if [ "$large" = 1 ]; then
        bench_large_sql | "${client[@]}"
    fi
    if [ "$listing" = 1 ]; then
        bench_listing_sql | "${client[@]}"
    fi
    write_ini "$dir" "$driver" "$port"
    echo "test bed running in $dir (port $port, pid $(cat "$dir/mariadb.pid"))"
}

[ $# -ge 2 ] || usage
cmd=$1 dir=$2
shift 2
case "$cmd" in
    start)
        driver=${QUORVANE_RELABEL_DRIVER:-} bench=0 large=0 listing=0
        while [ $# -gt 0 ]; do
            case "$1" in
                --driver) driver=$2; shift 2 ;;
                --bench) bench=1; shift ;;
                --bench-large) large=1; shift ;;
                --bench-listing) listing=1; shift ;;
                *) usage ;;
            esac
        done
        if [ -z "$driver" ] || [ ! -f "$driver" ]; then
            echo "bed.sh: the relabelling driver library is needed (--driver PATH)" >&2
            exit 2
        fi
        start "$dir" "$(cd "$(dirname "$driver")" && pwd)/$(basename "$driver")" "$bench" "$large" "$listing"
        ;;
    stop)
        [ -d "$dir" ] && stop_server "$(cd "$dir" && pwd)"
        ;;
    *) usage ;;
esac
