#!/usr/bin/env bash
# The player program's start-up as a user meets it: help, an unknown option, a missing
# formation file and a goalie conflict, each with its texts and exit status, and a start-up
# without a server that ends on its own.
# usage: player_cli_test.sh <vorn_player> <formation directory>
set -u
player=$1
conf=$2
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
expect_in "$work/missing.err" " ***ERROR*** failed to open file [$work/conf/normal-formation.conf]"
expect_in "$work/missing.err" "Failed to read normal formation"
expect_in "$work/missing.err" "***ERROR*** Failed to read team strategy."
[ "$(grep -cxF "$banner" "$work/missing.out")" -eq 0 ] || fail "missing formation: banner printed"

# goalie conflict: the goalie at 2 in the normal formation, at 1 before it
sed -e 's/^1 Goalie /1 CenterBack /' -e 's/^2 CenterBack /2 Goalie /' \
    "$conf/normal-formation.conf" > "$work/conf/normal-formation.conf"
run goalie --config_dir "$work/conf"
[ "$status" -eq 1 ] || fail "goalie conflict: status $status"
expect_in "$work/goalie.err" " ***ERROR*** Illegal goalie's uniform number read unum=2 expected=1"
expect_in "$work/goalie.err" "***ERROR*** Failed to read team strategy."

# an unknown option is only warned about; with no server the player starts (banner) and
# ends by itself after the server wait, with status 0
run unknown --config_dir "$conf" --no_such_option 3 --server_wait_seconds 1 --port 1
[ "$status" -eq 0 ] || fail "unknown option: status $status ($(tail -3 "$work/unknown.err"))"
expect_in "$work/unknown.err" "player: ***WARNING*** detected unsuppprted options: "
expect_in "$work/unknown.err" "no_such_option"
[ "$(grep -cxF "$banner" "$work/unknown.out")" -eq 2 ] || fail "unknown option: no start-up banner"

# a configuration directory with and without its trailing slash, and a bad protocol version
run slash --config_dir "$conf/" --server_wait_seconds 1 --port 1
[ "$status" -eq 0 ] || fail "trailing slash: status $status"
run version --config_dir "$conf" --version 7
[ "$status" -eq 1 ] || fail "protocol version 7: status $status"

if [ "$fails" -ne 0 ]; then
    for f in "$work"/*.err; do echo "== $f"; tail -5 "$f"; done >&2
    exit 1
fi
echo "player command line: all cases passed"
