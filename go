#!/usr/bin/env bash
# Twinform's front door: ./go play [ARGS...] | ./go test [--sanitize] | ./go bench
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgl1-mesa-dev libegl1-mesa-dev libglm-dev
  libcurl4-openssl-dev libssl-dev libsqlite3-dev libpugixml-dev nlohmann-json3-dev libfmt-dev
  libstb-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xdotool)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages and no sudo: as root, run apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  # sudo drops the environment, so the frontend setting goes through env.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

# build PRESET [TARGET...]: everything, or just the named programs.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$(jobs)" --target "$@"
  else
    cmake --build --preset "$preset" -j "$(jobs)"
  fi
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    ensure_packages
    build release twinform twinform-cipher
    # Without a display the program says so itself and runs headless.
    exec build/release/bin/twinform "$@"
    ;;
  test)
    ensure_packages
    preset=debug
    [ "${1:-}" = "--sanitize" ] && preset=asan
    build "$preset"
    ctest --preset "$preset"
    ;;
  bench)
    ensure_packages
    build release twinform-bench
    out=build/release/bench.json
    build/release/bin/twinform-bench --benchmark_out="$out" --benchmark_out_format=json "$@"
    echo "Benchmark results (JSON): $out"
    ;;
  *)
    echo "usage: ./go play [ARGS...] | ./go test [--sanitize] | ./go bench [BENCHMARK ARGS...]" >&2
    exit 2
    ;;
esac
