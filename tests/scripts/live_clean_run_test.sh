#!/usr/bin/env bash
# The live tests' clean-run check on client outputs written by hand: the agent's own notes of
# a decision without a body command or neck action pass as whole lines, and anything else
# that mentions a warning or an error fails, also when it only ends with such a note.
#
# usage: live_clean_run_test.sh <path of tests/live/live_lib.sh>
set -uo pipefail

# shellcheck source=/dev/null
source "$1"
set +e

LIVE_DIR=$(mktemp -d)
trap 'rm -rf "$LIVE_DIR"' EXIT
failures=0

# check WANT NAME LINE...: one game whose only client printed the lines; WANT is pass or fail.
check() {
    local want=$1 name=$2
    shift 2
    local dir="$LIVE_DIR/$name"
    mkdir -p "$dir"
    printf '%s\n' "$@" > "$dir/left.out"
    echo 0 > "$dir/left.rc"
    : > "$dir/server.out"
    : > "$dir/game.rcl"
    local got=pass
    (live_expect_clean_run "$name" left) > "$dir/check.txt" 2>&1 || got=fail
    if [ "$got" != "$want" ]; then
        echo "FAILED: $name: the check says $got, expected $want" >&2
        cat "$dir/check.txt" >&2
        failures=$((failures + 1))
    fi
}

check pass "notes of eleven players" \
    "vornA: init ok.  unum: 7 side: l" \
    "vornA 7: [0, 3]  WARNING. no turn_neck." \
    "vornA 11: [2999, 0]  WARNING. no body command." \
    "vornB 1: [120, 0]  WARNING. no turn_neck."
check fail "an error line" "vornA 7: [12, 0] ***ERROR*** something broke"
check fail "another player's line ending with a note" \
    "vornA 3: [12, 0] ***ERROR*** vornA 7: [12, 0]  WARNING. no turn_neck."
check fail "a fragment before a note" "***ERROR*** sendvornA 7: [12, 0]  WARNING. no body command."
check fail "a note with more after it" "vornA 7: [12, 0]  WARNING. no body command. ***ERROR***"
check fail "a note of no player" "vornA 12: [12, 0]  WARNING. no body command."
check fail "another warning" "vornA 7: [12, 0]  WARNING. no say."

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "live clean-run check: all cases as expected"
