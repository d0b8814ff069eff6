# Shared by the live tests (source it): finds the server, runs one game inside a private
# network namespace bounded in time, and checks the logs afterwards.
#
# The test's environment (set by tests/live/CMakeLists.txt):
#   VORN_SOURCE_DIR    the repository
#   VORN_LIVE_WORK     a folder of the build for the live tests' files
#   VORN_LIVE_PLAYER   the test player program (tests/live/live_player.cpp)
#   VORN_LIVE_CHECK    the game-log comparison (tests/live/live_check.cpp)
#   VORN_PLAYER        the player program (src/main_player.cpp)
# The server is VORN_RCSSSERVER when set, else `rcssserver` from the PATH.

set -euo pipefail

live_fail() {
    echo "LIVE TEST FAILED: $*" >&2
    exit 1
}

# live_init NAME: a fresh folder LIVE_DIR for this test; finds the server (RCSSSERVER).
live_init() {
    RCSSSERVER=${VORN_RCSSSERVER:-$(command -v rcssserver || true)}
    [ -n "$RCSSSERVER" ] || live_fail "rcssserver is not installed"
    command -v unshare >/dev/null || live_fail "unshare is missing"
    LIVE_DIR="$VORN_LIVE_WORK/$1"
    rm -rf "$LIVE_DIR"
    mkdir -p "$LIVE_DIR"
    # The server expands "~" from USER and writes its default configuration there.
    export USER=${USER:-root}
}

# live_game NAME SECONDS CLIENTS SERVER_ARGS...
#   Plays one game in $LIVE_DIR/NAME/: the server with the common settings and SERVER_ARGS,
#   then the bash text CLIENTS, which starts each client with `live_client NAME COMMAND...`
#   (output in NAME.out, exit status in NAME.rc). The server ends the game by itself (auto
#   mode); the whole run is bounded by SECONDS, and what was started is stopped by its PID.
#   Leaves game.rcg, game.rcl and server.out in that folder; GAME_DIR names it.
live_game() {
    local name=$1 seconds=$2 clients=$3
    shift 3
    GAME_DIR="$LIVE_DIR/$name"
    mkdir -p "$GAME_DIR"
    local script="$GAME_DIR/game.sh"
    {
        echo 'set -u'
        echo 'ip link set lo up'
        printf 'cd %q\n' "$GAME_DIR"
        echo 'pids=()'
        echo 'stop_all() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }'
        echo 'trap stop_all EXIT'
        # timeout's TERM ends the script through its EXIT trap, which stops the rest.
        echo "trap 'exit 143' TERM INT HUP"
        echo 'live_client() { local n=$1; shift; ( "$@" > "$n.out" 2>&1; echo $? > "$n.rc" ) & pids+=($!); }'
        printf '%q' "$RCSSSERVER"
        printf ' %q' server::auto_mode=true server::nr_extra_halfs=0 \
            server::penalty_shoot_outs=false server::game_over_wait=5 \
            server::game_logging=true server::text_logging=true \
            server::game_log_dated=false server::text_log_dated=false \
            server::game_log_fixed=true server::text_log_fixed=true \
            server::game_log_fixed_name=game server::text_log_fixed_name=game \
            "server::game_log_dir=$GAME_DIR" "server::text_log_dir=$GAME_DIR" "$@"
        echo ' > server.out 2>&1 &'
        echo 'server=$!; pids+=($server)'
        # The server binds its ports at once; give it a moment before the clients connect.
        echo 'sleep 0.5'
        echo "$clients"
        echo 'wait $server'
        echo 'echo $? > server.rc'
        echo 'wait'
    } > "$script"
    local rc=0
    timeout --kill-after=5 "$seconds" unshare -n bash "$script" || rc=$?
    [ "$rc" -eq 0 ] || live_fail "$name: the game did not end by itself within ${seconds}s (status $rc)"
    [ -f "$GAME_DIR/game.rcg" ] || live_fail "$name: no game log"
    [ -f "$GAME_DIR/game.rcl" ] || live_fail "$name: no text log"
}

# live_team_clients [LEFT_ARGS...]: the CLIENTS text of live_game for two teams of eleven
#   started by scripts/start-team with the team's formations: vornL (client "left", with
#   LEFT_ARGS added to its start-team command) first, then vornR (client "right").
live_team_clients() {
    local conf_dir="$VORN_SOURCE_DIR/data/formations"
    printf 'live_client left env VORN_PLAYER=%q bash %q -h 127.0.0.1 -t vornL -c %q' \
        "$VORN_PLAYER" "$VORN_SOURCE_DIR/scripts/start-team" "$conf_dir"
    [ "$#" -eq 0 ] || printf ' %q' "$@"
    echo
    echo 'sleep 1.5'
    printf 'live_client right env VORN_PLAYER=%q bash %q -h 127.0.0.1 -t vornR -c %q\n' \
        "$VORN_PLAYER" "$VORN_SOURCE_DIR/scripts/start-team" "$conf_dir"
}

# live_expect_exit_zero NAME CLIENT...: each client of the game NAME ended with status 0.
live_expect_exit_zero() {
    local name=$1
    shift
    local dir="$LIVE_DIR/$name" c
    for c in "$@"; do
        [ "$(cat "$dir/$c.rc" 2>/dev/null)" = 0 ] \
            || live_fail "$name: $c ended with status $(cat "$dir/$c.rc" 2>/dev/null || echo '?') (see $dir/$c.out)"
    done
}

# The agent's note of a decision that registered no body command or no neck action, which
# some moves leave out on purpose: the whole line, "<team> <unum>: [<cycle>, <stopped>]" and
# the text. Eleven players write to one file, so a line that only ends with the text may be
# the tail of another player's error.
LIVE_ALLOWED_NOTE='^[^[:space:]()"]+ ([1-9]|1[01]): \[[0-9]+, [0-9]+\]  WARNING\. no (body command|turn_neck)\.$'

# live_expect_clean_run NAME CLIENT...: each client ended with status 0 and printed no error,
# warning, parse, unknown-message or missed-cycle line (the see synchronisation's own notes
# are allowed, and so are the whole lines LIVE_ALLOWED_NOTE); the server reported no missed
# cycle and the text log holds no illegal command or warning.
live_expect_clean_run() {
    local name=$1
    shift
    local dir="$LIVE_DIR/$name" c
    live_expect_exit_zero "$name" "$@"
    for c in "$@"; do
        if grep -Ev "$LIVE_ALLOWED_NOTE" "$dir/$c.out" \
               | grep -Ein 'error|warning|unsupported|unknown|parse|missed|skipped'; then
            live_fail "$name: $c printed the lines above ($dir/$c.out)"
        fi
    done
    if grep -in 'missed' "$dir/server.out"; then
        live_fail "$name: the server reports missed cycles ($dir/server.out)"
    fi
    if grep -Ein 'illegal|warning' "$dir/game.rcl"; then
        live_fail "$name: the text log holds the lines above ($dir/game.rcl)"
    fi
}
