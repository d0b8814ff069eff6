#!/usr/bin/env bash
# Installs, with apt-get, the packages the build and the tests need that are not there yet.
# usage: install-deps.sh [--fuzz] [--server]
#   --fuzz    adds clang and libFuzzer for the fuzz targets
#   --server  adds the soccer server for the live tests, built from ../shared/rcssserver (beside
#             the repository; VORN_RCSSSERVER_SRC names another folder), unless rcssserver is
#             already on the PATH
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fuzz=false
server=false
for arg in "$@"; do
  case $arg in
    --fuzz) fuzz=true ;;
    --server) server=true ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

packages=(
  cmake
  ninja-build
  g++
  libgtest-dev
  libbenchmark-dev
  zlib1g-dev
  libcgal-dev
  # scripts/match: the players' CPU time and peak memory, and its report tool
  time
  python3
)
if $server; then
  # unshare and ip for the private network namespace of the live tests; the server's install
  # script needs FlexLexer.h, which is in libfl-dev.
  packages+=(util-linux iproute2 libfl-dev)
fi
if $fuzz; then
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

if $server && ! command -v rcssserver >/dev/null 2>&1; then
  src=${VORN_RCSSSERVER_SRC:-$root/../shared/rcssserver}
  if [ ! -f "$src/install.sh" ]; then
    echo "install-deps.sh: no server source at $src (set VORN_RCSSSERVER_SRC)" >&2
    exit 1
  fi
  bash "$src/install.sh"
fi
