#!/usr/bin/env bash
# The team against itself: two teams of eleven started by scripts/start-team play a short
# synchronous game. The run must be clean (no error, warning, illegal command or missed
# cycle); before the kick-off every player moves to its place of the before-kick-off
# formation; in play the players of the left team follow their home positions as the ball
# moves (checked against the home positions each player logs and the server's game log).
source "$(dirname "$0")/live_lib.sh"
live_init team

conf_dir="$VORN_SOURCE_DIR/data/formations"
dir="$LIVE_DIR/synch"
clients=$(live_team_clients -- --debug --debug_team --log_dir "$dir")

# 300 cycles of play after the kick-off.
live_game synch 240 "$clients" \
    server::synch_mode=true server::half_time=15 server::nr_normal_halfs=2 \
    server::connect_wait=300 server::kick_off_wait=10
# While the players connect one after the other, the server already ticks before the
# kick-off (cycle 0, the clock standing), and a player may get a tick without a think of its
# own; the agent notes that as a missed action. Only these notes of cycle 0 are set aside;
# one during play is a failure.
for side in left right; do
    mv "$dir/$side.out" "$dir/$side.full.out"
    grep -v ': \[0, [0-9]*\] missed last action?(1) last decision=\[[-0-9]*, [0-9]*\]$' \
        "$dir/$side.full.out" \
        > "$dir/$side.out" || true
done
live_expect_clean_run synch left right

for team in vornL vornR; do
    for unum in 1 2 3 4 5 6 7 8 9 10 11; do
        # the first move command the player sent
        move=$(grep -m1 -o "Recv ${team}_${unum}: (move [-0-9.]* [-0-9.]*)" "$dir/game.rcl" \
                   | sed 's/.*(move \([-0-9.]*\) \([-0-9.]*\))/\1 \2/') || true
        # its place in the formation file; under the kick-off offside rule (the server's
        # default) a place on or past the halfway line is taken at x = -0.001
        place=$(awk -v n="$unum" '$1 == n && NF == 4 { print ($3 >= 0 ? -0.001 : $3), $4 }' \
                    "$conf_dir/before-kick-off.conf")
        [ -n "$move" ] || live_fail "$team $unum sent no move before the kick-off"
        awk -v m="$move" -v p="$place" 'BEGIN {
            split(m, a, " "); split(p, b, " ");
            exit !((a[1] - b[1])^2 + (a[2] - b[2])^2 < 0.01) }' \
            || live_fail "$team $unum moved to ($move), its place is ($place)"
    done
done
echo "before the kick-off: every player moved to its place"

# In play-on, each left player's distance to the home position it logged for itself, cycle
# by cycle, against the distance it would have kept by standing where it was at the first
# play-on cycle. A player that follows its home keeps a small distance; when the ball moves
# far, the team keeps clearly less than standing still would give. (The players walk at the
# normal dash power, so they lag behind homes that move with a long kick.) Cycles in which
# the player is within 10 m of the ball are left out: there it plays the ball (intercepts,
# dribbles, tackles) instead of keeping its place.
far=0
near_ball=0
total=0
total_still=0
for unum in 1 2 3 4 5 6 7 8 9 10 11; do
    read -r mean still < <(awk -v n="$unum" '
        FNR == 1 { file++ }
        file == 1 && $3 == "M" && $4 == "Strategy::updatePosition:" && $5 == n && $6 == "home" {
            gsub(/[()]/, "", $7); gsub(/[()]/, "", $8); hx[$1] = $7; hy[$1] = $8 }
        file == 2 && /^\(playmode / { mode = $3; sub(/\)$/, "", mode) }
        file == 2 && /^\(show / {
            c = $2
            if (mode != "play_on" || !(c in hx)) next
            if (!match($0, "\\(\\(b\\) [^)]*")) next
            split(substr($0, RSTART, RLENGTH), b, " ")
            if (match($0, "\\(\\(l " n "\\) [^(]*")) {
                split(substr($0, RSTART, RLENGTH), f, " ")
                if ((f[5] - b[2])^2 + (f[6] - b[3])^2 < 100.0) next
                if (count == 0) { sx = f[5]; sy = f[6] }
                sum += sqrt((f[5] - hx[c])^2 + (f[6] - hy[c])^2)
                still += sqrt((sx - hx[c])^2 + (sy - hy[c])^2)
                count++ } }
        END { if (count < 30) print "none none"
              else printf "%.2f %.2f\n", sum / count, still / count }' \
        "$dir/vornL-$unum.log" "$dir/game.rcg")
    echo "vornL $unum: mean distance to its home in play-on $mean (standing still: $still)"
    # A player that stayed near the ball nearly all the game has nothing to compare.
    if [ "$mean" = none ]; then
        near_ball=$((near_ball + 1))
        continue
    fi
    awk -v m="$mean" 'BEGIN { exit !(m < 10.0) }' || far=$((far + 1))
    total=$(awk -v a="$total" -v b="$mean" 'BEGIN { print a + b }')
    total_still=$(awk -v a="$total_still" -v b="$still" 'BEGIN { print a + b }')
done
[ "$near_ball" -le 2 ] || live_fail "$near_ball players of vornL were never away from the ball"
[ "$far" -le 2 ] || live_fail "$far players of vornL kept more than 10 m from their homes"
awk -v t="$total" -v s="$total_still" 'BEGIN { exit !(t < 0.8 * s || t < 11 * 5.0) }' \
    || live_fail "vornL kept $total m in all from its homes, standing still would keep $total_still m"
echo "in play: the players follow their home positions ($total m in all, standing still $total_still m)"
