#!/usr/bin/env bash
# Installs what is missing, builds the player in release mode and runs it.
# Arguments are handed to the player.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

exec "$build/src/vorn_player" "$@"
