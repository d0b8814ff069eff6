#!/usr/bin/env bash
# The player program's start-up as a user meets it: help, the formation folder, the server's
# address, refusal or silence, each with its exit status and its error line; an exit signal
# ends it at any point of start-up. (Option values and the configuration file: the start-up
# table test.)
# usage: player_cli_test.sh <vorn_player> <formation directory>
#
# Run as root it moves itself into a private network namespace (unshare -n) where a small UDP
# responder on 127.0.0.1 plays the server; without that the server cases are skipped.
set -u
player=$1
conf=$2

if [ -z "${VORN_CLI_NETNS:-}" ] && unshare -n true 2>/dev/null; then
    exec unshare -n env VORN_CLI_NETNS=1 bash -c 'ip link set lo up && exec bash "$0" "$@"' \
        "$0" "$@"
fi
netns=${VORN_CLI_NETNS:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

fail() {
    echo "FAILED: $*" >&2
    fails=$((fails + 1))
}

run() {  # run NAME ARGS...: output in $work/NAME.out and .err, status in $status
    local name=$1
    shift
    status=0
    timeout 20 "$player" "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
}

expect_in() {  # expect_in FILE TEXT
    grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks [$2]"
}

# expect NAME STATUS LINES ARGS...: the run ends with STATUS and its standard error holds
# exactly LINES (one, or several joined by newlines); LINES ending in '*' give only the start
# of the last line.
expect() {
    local name=$1 want=$2 line=$3
    shift 3
    run "$name" "$@"
    [ "$status" -eq "$want" ] || fail "$name: status $status, not $want"
    local err
    err=$(cat "$work/$name.err")
    [ "$(wc -l < "$work/$name.err")" -eq "$(printf '%s\n' "$line" | wc -l)" ] \
        || fail "$name: not as many lines as [$line]: [$err]"
    if [ "${line%\*}" != "$line" ]; then
        case "$err" in "${line%\*}"*) ;; *) fail "$name: [$err] does not start with [${line%\*}]" ;; esac
    else
        [ "$err" = "$line" ] || fail "$name: [$err], not [$line]"
    fi
}

# the start-up banner's frame: 65 asterisks (the library's own banner is wider)
banner=$(printf '%065d' 0 | tr 0 '*')

# help: every group's help, no banner, status 1
run help --help
[ "$status" -eq 1 ] || fail "help: status $status"
expect_in "$work/help.out" "System options"
expect_in "$work/help.out" "Player options"
expect_in "$work/help.out" " NORVEL_base options:"
expect_in "$work/help.out" " Additional options:"
[ "$(grep -cxF "$banner" "$work/help.out")" -eq 0 ] || fail "help printed the start-up banner"
# the two decision-layer groups come last and in that order
tail -4 "$work/help.out" | grep -q "NORVEL_base options" || fail "help: NORVEL_base options not last but one"

# missing formation file: the strategy's lines, status 1, no banner
mkdir "$work/conf"
cp "$conf"/*.conf "$work/conf/"
rm "$work/conf/normal-formation.conf"
run missing --config_dir "$work/conf"
[ "$status" -eq 1 ] || fail "missing formation: status $status"
expect_in "$work/missing.err" " ***ERROR*** failed to open file [$work/conf/normal-formation.conf]: No such file or directory"
expect_in "$work/missing.err" "Failed to read normal formation"
[ "$(tail -1 "$work/missing.err")" = "***ERROR*** Failed to read team strategy." ] \
    || fail "missing formation: last line [$(tail -1 "$work/missing.err")]"
[ "$(grep -cxF "$banner" "$work/missing.out")" -eq 0 ] || fail "missing formation: banner printed"

# a formation file that never ends: refused at the size cap, quickly
ln -s /dev/zero "$work/conf/normal-formation.conf"
start=$(date +%s%N)
run endless --config_dir "$work/conf"
took=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 1 ] || fail "endless formation: status $status"
expect_in "$work/endless.err" " ***ERROR*** failed to read formation [$work/conf/normal-formation.conf]: larger than 4194304 bytes"
[ "$took" -lt 10000 ] || fail "endless formation: took $took ms"
echo "endless formation file refused after $took ms"
rm "$work/conf/normal-formation.conf"

# goalie conflict: the goalie at 2 in the normal formation, at 1 before it
sed -e 's/^1 Goalie /1 CenterBack /' -e 's/^2 CenterBack /2 Goalie /' \
    "$conf/normal-formation.conf" > "$work/conf/normal-formation.conf"
run goalie --config_dir "$work/conf"
[ "$status" -eq 1 ] || fail "goalie conflict: status $status"
expect_in "$work/goalie.err" " ***ERROR*** Illegal goalie's uniform number read unum=2 expected=1"

# An exit signal while a formation file blocks the reading (a FIFO without a writer).
rm "$work/conf/normal-formation.conf"
mkfifo "$work/conf/normal-formation.conf"
# signal_during NAME TEXT ARGS...: SIGTERM 0.5 s after TEXT is on the standard output (the
# handlers are in place by then); the player must end within 3 s with status 1.
signal_during() {
    local name=$1 ready=$2
    shift 2
    "$player" "$@" > "$work/$name.out" 2> "$work/$name.err" &
    local pid=$!
    for _ in $(seq 1 100); do
        grep -qF -- "$ready" "$work/$name.out" && break
        sleep 0.1
    done
    sleep 0.5
    kill -TERM "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 30 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: still running 3 s after SIGTERM"
        kill -KILL "$pid"
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status"
    expect_in "$work/$name.err" "Killed. Exiting..."
}
signal_during signal_reading "libvorn" --config_dir "$work/conf"

# No route (a namespace whose loopback is down), a host that does not resolve (a label over 63
# characters fails inside the resolver, with no query), no server, a refused init, and a game
# whose server went silent after the init reply.
long_host="$(printf '%070d' 0 | tr 0 a).invalid"
run no_such_host --config_dir "$conf" --host "$long_host"
[ "$status" -eq 1 ] || fail "no such host: status $status"
[ "$(sed -n 1p "$work/no_such_host.err")" = "***ERROR*** BasicSocket::setAddr() failed to find host [$long_host]" ] \
    || fail "no such host: first line [$(sed -n 1p "$work/no_such_host.err")]"
case "$(sed -n 2p "$work/no_such_host.err")" in
    "BasicSocket. error "?*) ;;
    *) fail "no such host: second line [$(sed -n 2p "$work/no_such_host.err")]" ;;
esac
[ "$(sed -n '3,$p' "$work/no_such_host.err")" = "BasicClinet::connectTo() Failed to create connection.
NORVEL_base: ***ERROR*** Failed to connect to [$long_host]" ] \
    || fail "no such host: [$(cat "$work/no_such_host.err")]"

if [ -z "$netns" ]; then
    echo "not root: the cases with a server or without a route are skipped"
else
    # An unknown option is only warned about.
    run no_server --config_dir "$conf" --no_such_option 3 --server_wait_seconds 1 \
        --host 127.0.0.1 --port 6000
    [ "$status" -eq 1 ] || fail "no server: status $status"
    expect_in "$work/no_server.err" "player: ***WARNING*** detected unsuppprted options: "
    [ "$(tail -1 "$work/no_server.err")" = "***ERROR*** no server answered at 127.0.0.1:6000" ] \
        || fail "no server: last line [$(tail -1 "$work/no_server.err")]"
    [ "$(grep -cxF "$banner" "$work/no_server.out")" -eq 2 ] || fail "no server: no start-up banner"
    expect no_server_slash 1 "***ERROR*** no server answered at 127.0.0.1:6001" \
        --config_dir "$conf/" --server_wait_seconds 1 --host 127.0.0.1 --port 6001

    signal_during signal_waiting "Stop it with Ctrl-C." --config_dir "$conf" --host 127.0.0.1 \
        --server_wait_seconds 60

    status=0
    timeout 20 unshare -n "$player" --config_dir "$conf" --host 127.0.0.1 \
        > "$work/no_route.out" 2> "$work/no_route.err" || status=$?
    [ "$status" -eq 1 ] || fail "no route: status $status"
    [ "$(cat "$work/no_route.err")" = "sendto: Network is unreachable [127.0.0.1:6000]" ] \
        || fail "no route: [$(cat "$work/no_route.err")]"
    grep -qxF "NORVEL_base: Failed to init ..." "$work/no_route.out" \
        && grep -qxF "Exit ..." "$work/no_route.out" \
        || fail "no route: no init failure on the standard output"

    # The responder: answers the first datagram on 127.0.0.1:6000 as asked, then ends.
    cat > "$work/responder.py" <<'PY'
import socket, sys
mode = sys.argv[1]
init = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
init.bind(("127.0.0.1", 6000))
init.settimeout(15)
print("ready", flush=True)
data, peer = init.recvfrom(8192)
if mode == "refuse":
    init.sendto(b"(error no_more_team_or_player_or_goalie)\0", peer)
else:
    # The server answers from the port that serves the player, then goes silent.
    player = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    player.bind(("127.0.0.1", 0))
    player.sendto(b"(init l 1 before_kick_off)\0", peer)
    player.settimeout(3)
    try:
        while True:
            player.recvfrom(8192)
    except socket.timeout:
        pass
PY
    serve() {  # serve MODE: starts the responder and waits until it listens
        python3 "$work/responder.py" "$1" > "$work/responder.out" 2>&1 &
        responder=$!
        for _ in $(seq 1 50); do
            grep -q ready "$work/responder.out" && return
            sleep 0.1
        done
        fail "the responder did not start"
    }

    serve refuse
    start=$(date +%s%N)
    # at once, not after the server wait: the error message's usual line, then what it means
    run refused --config_dir "$conf" --host 127.0.0.1 --server_wait_seconds 30
    [ "$status" -eq 1 ] || fail "refused: status $status"
    refusal="(error no_more_team_or_player_or_goalie)"
    case "$(sed -n 1p "$work/refused.err")" in
        "NORVEL_base "*" recv error message [$refusal]") ;;
        *) fail "refused: first line [$(sed -n 1p "$work/refused.err")]" ;;
    esac
    [ "$(sed -n '2,$p' "$work/refused.err")" = "***ERROR*** the server refused the player: $refusal" ] \
        || fail "refused: [$(cat "$work/refused.err")]"
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -lt 10000 ] || fail "refused: took $took ms"
    echo "refused init: the player ended after $took ms"
    wait "$responder"

    serve accept
    run silent --config_dir "$conf" --host 127.0.0.1 --server_wait_seconds 1
    [ "$status" -eq 0 ] || fail "server silent after the init reply: status $status"
    expect_in "$work/silent.err" "init ok."
    grep -qF "***ERROR***" "$work/silent.err" && fail "silent: an error line"
    wait "$responder"
fi

if [ "$fails" -ne 0 ]; then
    for f in "$work"/*.err; do echo "== $f"; tail -5 "$f"; done >&2
    exit 1
fi
echo "player command line: all cases passed"
