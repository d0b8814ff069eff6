#!/usr/bin/env bash
# The player agent against the real server: a field player at protocol 14 (left) and a goalie
# at protocol 12 (right) play a synchronous game and a short real-time one. Each run must be
# clean (no error, warning or missed cycle anywhere), and what the world model believed must
# match the game log. The field player's recorded offline client log of the synchronous game
# is then replayed without a server and must take the same decisions.
source "$(dirname "$0")/live_lib.sh"
live_init player_agent

clients() {  # clients <game folder> <extra option...>
    local dir=$1
    shift
    printf 'live_client field %q --belief %q -t vornA -v 14 --host 127.0.0.1 --offline_logging --log_dir %q %s\n' \
        "$VORN_LIVE_PLAYER" "$dir/field.belief" "$dir" "$*"
    # The field player connects first and takes the left side.
    echo 'sleep 0.3'
    printf 'live_client goalie %q --belief %q -t vornB -v 12 --goalie --host 127.0.0.1 %s\n' \
        "$VORN_LIVE_PLAYER" "$dir/goalie.belief" "$*"
}

check_game() {  # check_game <name>
    local dir="$LIVE_DIR/$1"
    live_expect_clean_run "$1" field goalie
    grep -q '^(init ' "$dir/vornA-1.ocl" 2>/dev/null || live_fail "$1: no offline client log"
    "$VORN_LIVE_CHECK" "$dir/game.rcg" "$dir/field.belief" 1 || live_fail "$1: field player's world model"
    "$VORN_LIVE_CHECK" "$dir/game.rcg" "$dir/goalie.belief" 1 || live_fail "$1: goalie's world model"
}

# Synchronous: 300 cycles of play after 30 cycles before the kick-off.
live_game synch 240 "$(clients "$LIVE_DIR/synch")" \
    server::synch_mode=true server::half_time=30 server::nr_normal_halfs=1 \
    server::connect_wait=30 server::kick_off_wait=10
check_game synch

# Real time, 100 ms a cycle: 80 cycles of play.
live_game realtime 60 "$(clients "$LIVE_DIR/realtime")" \
    server::synch_mode=false server::half_time=8 server::nr_normal_halfs=1 \
    server::connect_wait=10 server::kick_off_wait=10
check_game realtime

# The synchronous game's offline client log, replayed without a server.
replay="$LIVE_DIR/replay"
mkdir -p "$replay"
rc=0
timeout 60 "$VORN_LIVE_PLAYER" --belief "$replay/field.belief" -t vornA -v 14 \
    --offline_client_number 1 --log_dir "$LIVE_DIR/synch" > "$replay/field.out" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || live_fail "replay ended with status $rc (see $replay/field.out)"
live_decisions=$(wc -l < "$LIVE_DIR/synch/field.belief")
[ "$live_decisions" -ge 300 ] || live_fail "only $live_decisions decisions in the synchronous game"
if ! cmp -s "$LIVE_DIR/synch/field.belief" "$replay/field.belief"; then
    diff "$LIVE_DIR/synch/field.belief" "$replay/field.belief" | head -20
    live_fail "the replay believed or decided otherwise than the live run"
fi
echo "replay: the same $live_decisions decisions as the live run"
