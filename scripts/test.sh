#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs the whole test suite: the unit
# tests, then the live tests (label `live`, games against the real server) when rcssserver is
# on the PATH.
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

if command -v rcssserver >/dev/null 2>&1; then
  ctest --test-dir "$build" --output-on-failure --label-regex '^live$'
else
  echo "rcssserver is not installed: the live tests are skipped."
fi
