# Stopping a server of the test bed by the pid in its pid file: sourced by
# bed.sh (MariaDB) and tds-bed.sh (the TDS test server).

# A server that has ended but is not yet reaped by its new parent (it
# outlives the script that started it) counts as gone.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ "${state:0:1}" != Z ]
}

# Prints the pid that pidfile names when that process runs; fails otherwise.
running_pid() {
    local pidfile=$1
    [ -s "$pidfile" ] || return 1
    local pid
    pid=$(cat "$pidfile")
    running "$pid" || return 1
    echo "$pid"
}

# Stops the server that pidfile names: TERM, then KILL when it still runs
# after the given seconds. The pid file goes, so a later start never takes
# a reused pid for the server.
stop_by_pid_file() {
    local pidfile=$1 seconds=$2 pid
    pid=$(running_pid "$pidfile") || return 0
    kill "$pid"
    for _ in $(seq 1 $((seconds * 20))); do
        running "$pid" || { rm -f "$pidfile"; return 0; }
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
}
