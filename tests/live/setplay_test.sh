#!/usr/bin/env bash
# Set plays in a whole game of the team against itself. The game is played to its end, both
# teams exit cleanly, and every set play that gives way to play-on is kicked by the side that
# takes it. A set play may end in a drop ball (nobody reached the ball in time): that is listed
# but is no failure. The game log shows every play mode and who kicked.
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

live_expect_exit_zero game left right

# Each play mode change of the game log with its cycle, and the kicks of the text log.
awk '/^\(playmode / { c = $2; m = $3; sub(/\)$/, "", m); print c, m }' "$dir/game.rcg" \
    > "$dir/modes.txt"
[ -s "$dir/modes.txt" ] || live_fail "the game log holds no play mode"
[ "$(tail -n 1 "$dir/modes.txt" | cut -d' ' -f2)" = time_over ] \
    || live_fail "the game did not reach its end (last play mode: $(tail -n 1 "$dir/modes.txt"))"

# The side that takes a set play: the mode's own side for the set plays given to a side, the
# other side for the faults (foul_charge_l is the right team's free kick).
awk '
    function taker(m,   s) {
        s = substr(m, length(m))
        if (m ~ /^(foul_charge|foul_push|back_pass|offside|free_kick_fault|catch_fault)_/)
            return s == "l" ? "R" : "L"
        return s == "l" ? "L" : "R"
    }
    FNR == 1 { file++ }
    file == 1 { n++; cyc[n] = $1; mode[n] = $2; next }
    file == 2 && /Recv vorn[LR]_[0-9]+: \(kick / {
        split($1, t, ","); c = t[1] + 0
        match($0, /vorn[LR]_[0-9]+/); who = substr($0, RSTART, RLENGTH)
        side = substr(who, 5, 1)
        if (!((c, side) in kicker)) kicker[c, side] = who
        next }
    END {
        bad = 0; plays = 0; drops = 0
        for (i = 1; i <= n; i++) {
            m = mode[i]
            if (m == "drop_ball") { print "drop ball at cycle " cyc[i]; drops++ }
            if (m !~ /^(kick_off|kick_in|free_kick|corner_kick|goal_kick|indirect_free_kick|goalie_catch_ball|foul_charge|foul_push|back_pass|offside|free_kick_fault|catch_fault)_[lr]$/) continue
            plays++
            s = taker(m)
            end = (i < n) ? cyc[i + 1] : -1
            next_mode = (i < n) ? mode[i + 1] : "none"
            who = "nobody"
            for (c = cyc[i]; end >= 0 && c <= end; c++) if ((c, s) in kicker) { who = kicker[c, s]; break }
            printf "%5d %-22s until %5d (%s), taken by vorn%s: kicked by %s\n", \
                   cyc[i], m, end, next_mode, s, who
            if (next_mode == "play_on" && who == "nobody") {
                print "  ^ went on to play_on without a kick of vorn" s; bad = 1 }
        }
        print plays " set plays, " drops " drop balls"
        if (plays < 2) { print "only " plays " set plays in the game"; bad = 1 }
        exit bad
    }' "$dir/modes.txt" "$dir/game.rcl" | tee "$dir/setplays.txt" \
    || live_fail "a set play was not taken by its side ($dir/setplays.txt)"
echo "every set play that went on to play_on was kicked by the side that takes it"
