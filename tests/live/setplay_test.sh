#!/usr/bin/env bash
# Set plays in a whole game of the team against itself: every set play is taken before the
# referee's drop-ball time (no drop_ball play mode, and each set play gives way to another
# mode within drop_ball_time cycles); the game log shows every play mode and who kicked.
source "$(dirname "$0")/live_lib.sh"
live_init setplay

dir="$LIVE_DIR/game"
clients=$(live_team_clients)

drop=200
# two halves of 400 cycles; the ball seldom leaves the pitch in so short a game, so the
# kick-offs may be the only set plays (a trainer cannot give more: coach mode stops the
# referee, and with it the return to play_on)
live_game game 280 "$clients" \
    server::synch_mode=true server::half_time=40 server::nr_normal_halfs=2 \
    server::connect_wait=300 server::kick_off_wait=10 server::drop_ball_time=$drop

# Each play mode change of the game log with its cycle, and the kicks of the text log.
awk '/^\(playmode / { c = $2; m = $3; sub(/\)$/, "", m); print c, m }' "$dir/game.rcg" \
    > "$dir/modes.txt"
[ -s "$dir/modes.txt" ] || live_fail "the game log holds no play mode"

awk -v drop="$drop" '
    FNR == 1 { file++ }
    file == 1 { n++; cyc[n] = $1; mode[n] = $2; next }
    file == 2 && /Recv vorn[LR]_[0-9]+: \(kick / {
        split($1, t, ","); c = t[1] + 0
        match($0, /vorn[LR]_[0-9]+/); who = substr($0, RSTART, RLENGTH)
        if (!(c in kicker)) kicker[c] = who
        next }
    END {
        bad = 0; plays = 0
        for (i = 1; i <= n; i++) {
            m = mode[i]
            if (m == "drop_ball") { print "drop ball at cycle " cyc[i]; bad = 1 }
            if (m !~ /^(kick_off|kick_in|free_kick|corner_kick|goal_kick|indirect_free_kick|goalie_catch_ball|foul_charge|foul_push|back_pass|offside|free_kick_fault|catch_fault)_/) continue
            end = (i < n) ? cyc[i + 1] : -1
            taker = "nobody"
            for (c = cyc[i]; end >= 0 && c <= end; c++) if (c in kicker) { taker = kicker[c]; break }
            printf "%5d %-22s until %5d  kicked by %s\n", cyc[i], m, end, taker
            plays++
            if (end < 0) continue
            if (end - cyc[i] >= drop) { print "  ^ not taken before the drop-ball time"; bad = 1 }
        }
        if (plays < 2) { print "only " plays " set plays in the game"; bad = 1 }
        exit bad
    }' "$dir/modes.txt" "$dir/game.rcl" | tee "$dir/setplays.txt" \
    || live_fail "a set play was not taken in time ($dir/setplays.txt)"
echo "every set play was taken before the drop-ball time"
