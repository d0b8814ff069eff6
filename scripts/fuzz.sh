#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and runs each for a
# bounded time, several at once. Fails if any target finds a crash, a sanitizer report, a leak
# or an input that runs too long.
#
# usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   seconds-per-target  default 30
#   target...           default: every target built from fuzz/*_fuzzer.cpp
# environment:
#   VORN_FUZZ_JOBS       targets run at once (default 4, one core each)
#   VORN_FUZZ_BUILD_DIR  build directory (default build-fuzz)
#   VORN_FUZZ_TIMEOUT    seconds one input may take before it counts as a finding (default 10)
# New inputs are kept in <build>/fuzz-corpus/<target>/, findings in <build>/fuzz-findings/, the
# output of each run in <build>/fuzz-logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
[ $# -gt 0 ] && shift
jobs=${VORN_FUZZ_JOBS:-4}
build=${VORN_FUZZ_BUILD_DIR:-build-fuzz}
input_timeout=${VORN_FUZZ_TIMEOUT:-10}

bash scripts/install-deps.sh --fuzz

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVORN_FUZZ=ON -DVORN_BUILD_TESTS=OFF \
      -DVORN_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$(nproc)" --target fuzz_all

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build/fuzz/targets.txt")
fi
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets"; exit 1; }

corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
logs="$build/fuzz-logs"
mkdir -p "$corpus" "$findings" "$logs"

# Leaks count as findings and a report stops the run, whatever options the caller set.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

run_one() {
  local t=$1
  local bin="$build/fuzz/$t"
  rm -f "$logs/$t.rc"
  [ -x "$bin" ] || { echo "$t: not built" > "$logs/$t.log"; echo 1 > "$logs/$t.rc"; return; }
  mkdir -p "$corpus/$t" "fuzz/corpus/$t"
  # The shared dictionary, plus the target's own where there is one.
  local dict="$logs/$t.dict"
  cat fuzz/vorn.dict > "$dict"
  [ -f "fuzz/$t.dict" ] && cat "fuzz/$t.dict" >> "$dict"
  # The outer time-out only catches a run that hangs outside any single input.
  local rc=0
  timeout --kill-after=10 $((seconds + input_timeout + 60)) \
    "$bin" -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb=2048 \
      -dict="$dict" -print_final_stats=1 \
      -artifact_prefix="$findings/$t-" "$corpus/$t" "fuzz/corpus/$t" \
      > "$logs/$t.log" 2>&1 || rc=$?
  echo "$rc" > "$logs/$t.rc"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  if [ "$(cat "$logs/$t.rc" 2>/dev/null)" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log")
    cov=$(grep -o "cov: [0-9]*" "$logs/$t.log" | tail -1 | cut -d" " -f2)
    echo "ok    $t: ${runs:-?} inputs in ${seconds}s, ${cov:-?} edges covered"
  else
    failed+=("$t")
    echo "FAIL  $t (log: $logs/$t.log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written|timeout' "$logs/$t.log" | head -20 | sed 's/^/      /'
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}"
  echo "reproduce one with: $build/fuzz/<target> <file from $findings>"
  exit 1
fi
