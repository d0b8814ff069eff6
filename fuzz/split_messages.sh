#!/usr/bin/env bash
# Splits recorded server messages (one per line) into seed files, one file per distinct message.
# usage: fuzz/split_messages.sh <message-type> <target-name> <capture-file>...
#   e.g. fuzz/split_messages.sh sense_body body_sensor_fuzzer tests/data/server-capture-v15.txt
# Writes fuzz/corpus/<target-name>/<sha1 of the message>; "-" as the type takes every line.
set -euo pipefail
[ $# -ge 3 ] || { sed -n '2,5p' "$0"; exit 2; }
type=$1; target=$2; shift 2
dir="$(dirname "$0")/corpus/$target"
mkdir -p "$dir"
cat "$@" | while IFS= read -r line; do
  if [ "$type" = - ] || [[ "$line" == "($type "* ]]; then
    name=$(printf '%s' "$line" | sha1sum | cut -c1-40)
    printf '%s' "$line" > "$dir/$name"
  fi
done
