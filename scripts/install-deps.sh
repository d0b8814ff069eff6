#!/usr/bin/env bash
# Installs, with apt-get, the packages the build and the tests need that are not there yet.
# usage: install-deps.sh [--fuzz]   --fuzz adds clang and libFuzzer for the fuzz targets.
set -euo pipefail

packages=(
  cmake
  ninja-build
  g++
  libgtest-dev
  libbenchmark-dev
  zlib1g-dev
  libcgal-dev
)
if [ "${1:-}" = --fuzz ]; then
  # clang's libFuzzer and sanitizer runtimes are in libclang-rt-14-dev.
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
