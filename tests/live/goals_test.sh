#!/usr/bin/env bash
# The team against itself scores: two teams of eleven play a short synchronous game, and the
# server's game log must record at least one goal. The ball holders carry out the planner's
# first action and shoot when a course to the goal is open.
source "$(dirname "$0")/live_lib.sh"
live_init goals

conf_dir="$VORN_SOURCE_DIR/data/formations"
dir="$LIVE_DIR/synch"
clients=$(printf 'live_client left env VORN_PLAYER=%q bash %q -h 127.0.0.1 -t vornL -c %q\n' \
    "$VORN_PLAYER" "$VORN_SOURCE_DIR/scripts/start-team" "$conf_dir"
    echo 'sleep 1.5'
    printf 'live_client right env VORN_PLAYER=%q bash %q -h 127.0.0.1 -t vornR -c %q\n' \
    "$VORN_PLAYER" "$VORN_SOURCE_DIR/scripts/start-team" "$conf_dir")

# 2000 cycles of play: two halves of 1000 (a goal in fewer is likely, not certain).
live_game synch 280 "$clients" \
    server::synch_mode=true server::half_time=100 server::nr_normal_halfs=2 \
    server::connect_wait=300 server::kick_off_wait=10

live_expect_exit_zero synch left right

# The referee's goal announcements in the text log, e.g. "(referee goal_l_1)".
goals=$(grep -c '(referee goal_[lr]_[0-9]*)' "$dir/game.rcl" || true)
echo "goals scored: $goals"
grep -o '(referee goal_[lr]_[0-9]*)' "$dir/game.rcl" | sort | uniq -c || true
[ "$goals" -ge 1 ] || live_fail "no goal in 2000 cycles"
echo "the team scores"
