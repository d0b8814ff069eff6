#!/usr/bin/env bash
# The penalty shoot-out after a drawn game: the team plays itself for two halves of ten
# cycles (no goal is possible in so few), and the server then runs its shoot-out to the end,
# once with several kicks allowed per taker (the taker dribbles and shoots) and once with one
# kick only. Every kick must be taken (penalty_taken after each setup) and end in a score or
# a miss, never in a foul of either side (a taker too late or kicking twice, a goalie off its
# line or catching outside its area; a save kicked away by the goalie, which the server
# calls a foul of the taking side, counts as a miss); the shoot-out ends with a winner or a
# draw; no client errs or reports a sanitizer fault, no cycle is missed and no command is
# illegal.
source "$(dirname "$0")/live_lib.sh"
live_init penalty

# shootout NAME SECONDS SERVER_ARGS...: the drawn game and its shoot-out, checked.
shootout() {
    local name=$1 seconds=$2
    shift 2
    local dir="$LIVE_DIR/$name"
    live_game "$name" "$seconds" "$(live_team_clients)" \
        server::synch_mode=true server::half_time=1 server::nr_normal_halfs=2 \
        server::connect_wait=300 server::kick_off_wait=10 server::penalty_shoot_outs=true "$@"

    # While the players connect the server already ticks at cycle 0 with the clock standing,
    # and a player may get a tick without a think of its own; the agent notes that as a missed
    # action. Only these notes of cycle 0 are set aside (as in team_test.sh).
    local side
    for side in left right; do
        mv "$dir/$side.out" "$dir/$side.full.out"
        grep -v ': \[0, [0-9]*\] missed last action?(1) last decision=\[[-0-9]*, [0-9]*\]$' \
            "$dir/$side.full.out" > "$dir/$side.out" || true
    done
    live_expect_clean_run "$name" left right

    # The referee's words of the text log in order, e.g. "penalty_setup_l", "penalty_score_r".
    # The server also calls a foul of the taking side when the defending goalie kicks the
    # shot away (a save without a catch, outside its catch area); such a foul, in the cycle
    # of a kick of the other team's goalie (number 1), is written "penalty_saved_<side>".
    awk -F '\t' '
        $2 ~ /^Recv vornL_1: \(kick / { kick_l[$1] = 1 }
        $2 ~ /^Recv vornR_1: \(kick / { kick_r[$1] = 1 }
        $2 ~ /^\(referee [a-z0-9_]*\)$/ {
            word = substr($2, 10, length($2) - 10)
            if ((word == "penalty_foul_r" && kick_l[$1]) || (word == "penalty_foul_l" && kick_r[$1]))
                word = "penalty_saved_" substr(word, length(word))
            print word
        }' "$dir/game.rcl" > "$dir/referee.txt" || true
    [ -s "$dir/referee.txt" ] || live_fail "$name: the text log holds no referee message"

    awk '
        /^goal_[lr]_/ { print "a goal in the drawn game: " $0; bad = 1; next }
        /^penalty_setup_[lr]$/ {
            if (open) { print "kick " kicks " did not end"; bad = 1 }
            kicks++; side = substr($0, length($0)); taken = 0; open = 1; next }
        /^penalty_taken_[lr]$/ { taken = 1; next }
        /^penalty_saved_[lr]$/ { next }
        /^penalty_(score|miss)_[lr]$/ {
            if (!taken) { print "kick " kicks " ended without being taken: " $0; bad = 1 }
            if (/score/) scores[side]++; else misses[side]++
            open = 0; next }
        /^penalty_foul_[lr]$/ {
            print "kick " kicks ": foul of the side " substr($0, length($0)); bad = 1; open = 0
            next }
        /^penalty_(winner_[lr]|draw)$/ { result = $0; next }
        END {
            printf "%d kicks; left %d scored, %d missed; right %d scored, %d missed; %s\n", \
                kicks, scores["l"], misses["l"], scores["r"], misses["r"], \
                (result == "" ? "no result" : result)
            if (kicks < 2) { print "no shoot-out"; bad = 1 }
            if (open) { print "the last kick did not end"; bad = 1 }
            if (result == "") { print "the shoot-out did not end"; bad = 1 }
            exit bad
        }' "$dir/referee.txt" | tee "$dir/shootout.txt" \
        || live_fail "$name: the shoot-out went wrong ($dir/shootout.txt, $dir/referee.txt)"
}

# Two kicks a side and at most one extra round keep the shoot-outs short.
shootout multi 150 server::pen_nr_kicks=2 server::pen_max_extra_kicks=1
shootout single 90 server::pen_nr_kicks=1 server::pen_max_extra_kicks=0 \
    server::pen_allow_mult_kicks=false
echo "the penalty shoot-outs ran to their end"
