#!/usr/bin/env bash
# Builds the player in release mode and plays a short local match of the team against itself
# on rcssserver, which it first installs when it is missing (from ../shared/rcssserver, as
# scripts/install-deps.sh --server does): the server and both teams run inside one private
# network namespace (as root), bounded in time. Prints the score and where the game log is.
# Arguments are handed to every player (see `build/src/vorn_player --help`).
#
# Environment: VORN_BUILD_DIR (default build), VORN_MATCH_DIR (default match/, the logs),
# VORN_RCSSSERVER_SRC (the server's source folder, default ../shared/rcssserver),
# VORN_HALF_TIME (seconds of a half in the server's terms, default 30: 300 cycles).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

server=$(command -v rcssserver || true)
server_src=${VORN_RCSSSERVER_SRC:-"$root/../shared/rcssserver"}
[ -d "$server_src" ] && server_src=$(cd "$server_src" && pwd)
if [ -z "$server" ] && [ ! -f "$server_src/install.sh" ]; then
    echo "run.sh: rcssserver (the soccer simulation server) is not installed." >&2
    echo "  Install it first with: sudo bash scripts/install-deps.sh --server" >&2
    echo "  (it builds the server from ../shared/rcssserver), then run this again." >&2
    echo "  To play on a server elsewhere, see scripts/start-team." >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "run.sh: the match runs in a private network namespace, which needs root." >&2
    exit 1
fi

if [ -z "$server" ]; then
    echo "run.sh: rcssserver is not installed: building and installing it from $server_src ..."
    bash scripts/install-deps.sh --server
    hash -r
    server=$(command -v rcssserver || true)
    if [ -z "$server" ]; then
        echo "run.sh: rcssserver is still not on the PATH after installing it" >&2
        exit 1
    fi
else
    bash scripts/install-deps.sh
fi

build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

match=${VORN_MATCH_DIR:-"$root/match"}
mkdir -p "$match"
match=$(cd "$match" && pwd)
half_time=${VORN_HALF_TIME:-30}
player="$root/$build/src/vorn_player"
[ "${build#/}" != "$build" ] && player="$build/src/vorn_player"

# The player options, quoted for the match script; none when none were given.
player_args=""
if [ $# -gt 0 ]; then
    player_args=$(printf ' %q' "$@")
fi

script="$match/match.sh"
{
    echo 'set -u'
    echo 'ip link set lo up'
    printf 'cd %q\n' "$match"
    printf 'export USER=root VORN_PLAYER=%q\n' "$player"
    printf '%q' "$server"
    printf ' %q' server::synch_mode=true server::auto_mode=true \
        "server::half_time=$half_time" server::nr_normal_halfs=2 server::nr_extra_halfs=0 \
        server::penalty_shoot_outs=false server::kick_off_wait=20 server::connect_wait=300 \
        server::game_over_wait=20 server::game_logging=true server::text_logging=true \
        "server::game_log_dir=$match" "server::text_log_dir=$match"
    echo ' > server.out 2>&1 &'
    echo 'server=$!'
    echo 'sleep 0.5'
    printf 'bash %q -h 127.0.0.1 -t vornA --%s > vornA.out 2>&1 &\n' \
        "$root/scripts/start-team" "$player_args"
    echo 'sleep 1.5'
    printf 'bash %q -h 127.0.0.1 -t vornB --%s > vornB.out 2>&1 &\n' \
        "$root/scripts/start-team" "$player_args"
    echo 'wait $server'
    echo 'wait'
} > "$script"

echo "Playing vornA against vornB (logs in $match) ..."
before=$(ls "$match"/*.rcg 2>/dev/null || true)
timeout --kill-after=10 $((half_time * 20 + 120)) unshare -n bash "$script" || {
    echo "run.sh: the match did not end by itself (see $match/server.out)" >&2
    exit 1
}

score=$(grep -E 'Score:' "$match/server.out" | tail -1 | sed 's/^[[:space:]]*//')
rcg=$(ls -t "$match"/*.rcg 2>/dev/null | head -1)
echo "vornA vs vornB: ${score:-no score reported (see $match/server.out)}"
if [ -n "$rcg" ] && ! printf '%s\n' "$before" | grep -qxF "$rcg"; then
    echo "Game log: $rcg (watch it with a monitor, e.g. rcssmonitor or soccerwindow2)"
else
    echo "run.sh: no new game log in $match" >&2
    exit 1
fi
