#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs the whole test suite: the unit
# tests (each alone under ctest, then all as one process in shuffled order), then the live
# tests (label `live`, games against the real server) when rcssserver is on the PATH.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${VORN_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --label-exclude '^live$'

# The unit tests once more as one process in shuffled order, so that a test leaving
# process-wide state behind fails a later one: a fixed seed and a random one, each printed.
random_seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
for seed in 4646 "$random_seed"; do
  echo "vorn_tests as one process, shuffled with seed $seed" \
       "(again: vorn_tests --gtest_shuffle --gtest_random_seed=$seed)"
  (cd "$build/tests" && ./vorn_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1)
done

if command -v rcssserver >/dev/null 2>&1; then
  ctest --test-dir "$build" --output-on-failure --label-regex '^live$'
else
  echo "rcssserver is not installed: the live tests are skipped."
fi
