#!/usr/bin/env bash
# Twinform's front door: ./go play [ARGS...] | ./go test [--sanitize | --tsan] | ./go bench | ./go package | ./go web [--check | --bench]
set -euo pipefail

# What the build, the game and the tests use. libsdl2-dev brings the OpenGL and EGL headers (libgl-dev,
# libegl-dev); the font is found at run time; xdg-utils opens links; xvfb, xdotool and x11-utils (xprop) let the
# tests play in a real X window; dpkg-dev (dpkg-shlibdeps) and file let cpack compute the package's Depends.
PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev
  libcurl4-openssl-dev libssl-dev libsqlite3-dev libpugixml-dev nlohmann-json3-dev libfmt-dev
  libstb-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils xvfb xdotool x11-utils dpkg-dev file)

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

# The programs and generated files that `cmake --install` (and so the package) takes.
INSTALLED_TARGETS=(twinform twinform_sounds twinform-cipher twinform-publisher publisher-pack twinform-icon-set
  twinform-manuals twinform-changelog)

# The browser build's own needs: emscripten and chromium from Debian, node and npm (any source).
WEB_PACKAGES=(emscripten chromium)

ensure_web_packages() {
  local missing=()
  for p in "${WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  PACKAGES=("${missing[@]}")
  ensure_packages
}

# Everything the browser build keeps between runs: Debian's sources and the libraries built from them, a
# writable copy of emscripten's cache, the test's node modules.
WEB_CACHE=build/web-cache
WEB_PORT=8470

# The page, the game for node and the cipher in build/web/bin; the desktop's publisher tool serves them.
build_web() {
  ensure_packages
  ensure_web_packages
  build release twinform twinform-publisher publisher-pack twinform_sounds
  tools/web/third-party.sh "$WEB_CACHE"
  export EM_CACHE="$PWD/$WEB_CACHE/em-cache" EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs
  # Compiled objects are kept by ccache when there is one (and CCACHE_DISABLE is not set): a rebuild then costs
  # the links alone. Without it the layers use a precompiled header instead.
  local launcher=()
  if command -v ccache >/dev/null 2>&1 && [ -z "${CCACHE_DISABLE:-}" ]; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake --preset web "${launcher[@]}" >/dev/null
  cmake --build --preset web -j "$(jobs)"
}

# puppeteer-core for the browser tests, installed once from the lock file.
web_node_modules() {
  local dir=$WEB_CACHE/node
  mkdir -p "$dir"
  if ! cmp -s tests/web/package-lock.json "$dir/package-lock.json" || [ ! -d "$dir/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  cp tests/web/*.mjs "$dir/"
}

# Starts the publisher's server with the browser build beside it, on the port the game's settings name (the
# page and its documents share one origin); WEB_SERVER is its process id.
start_web_server() {
  local log=$1
  if (exec 3<>"/dev/tcp/127.0.0.1/$WEB_PORT") 2>/dev/null; then
    echo "Port $WEB_PORT is taken (is ./go play or another ./go web running?)" >&2
    exit 1
  fi
  build/release/bin/twinform-publisher serve build/release/publisher-server --port "$WEB_PORT" --web build/web/bin >"$log" 2>&1 &
  WEB_SERVER=$!
  trap 'kill "$WEB_SERVER" 2>/dev/null; wait "$WEB_SERVER" 2>/dev/null' EXIT
  local i
  for i in $(seq 50); do
    grep -q "serving" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "The server did not start; see $log" >&2
  exit 1
}

# The browser build's checks: the wasm game under node (the driver's scripts, the README's recorded session to
# the desktop's world hash, the cipher's fixtures), then the page in chromium.
web_check() {
  local node_game=build/web/bin/twinform-node.js status=0 s rc want
  for s in tests/scripts/*.tws; do
    want=$(sed -n '1s/^# expect-exit //p' "$s")
    rc=0
    node "$node_game" --headless --script "$s" --content-dir content >/dev/null 2>&1 || rc=$?
    if [ "$rc" != "${want:-0}" ]; then
      echo "FAIL $s under node: exit $rc, expected ${want:-0}"
      status=1
    fi
  done
  echo "ok   the driver's scripts under node"
  local native browser
  native=$(build/release/bin/twinform --replay docs/screenshots/mission-in-play.jsonl --headless 2>/dev/null | sed -n 's/^World hash: //p' || true)
  browser=$(node "$node_game" --replay docs/screenshots/mission-in-play.jsonl --headless 2>/dev/null | sed -n 's/^World hash: //p' || true)
  if [ -n "$native" ] && [ "$native" = "$browser" ]; then
    echo "ok   the recorded session replays to the desktop's world hash ($native)"
  else
    echo "FAIL the recorded session: desktop $native, browser build ${browser:-none}"
    status=1
  fi
  local fixtures=tests/fixtures/shared/cipher pass n
  pass=$(mktemp)
  echo "Zq7Lm2Xp9Rt4Vb8N" >"$pass"
  for n in $(cut -f1 "$fixtures/vectors.tsv" | tail -n +2); do
    if ! node build/web/bin/twinform-cipher.js decrypt --pass-file "$pass" <"$fixtures/$n.b64" | cmp -s - "$fixtures/$n.plain"; then
      echo "FAIL the cipher fixture $n under node"
      status=1
    fi
  done
  rm -f "$pass"
  echo "ok   the cipher fixtures decipher under node"
  node "$WEB_CACHE/node/browser_test.mjs" "http://127.0.0.1:$WEB_PORT/play/" build/web/browser-test || status=1
  return "$status"
}

jobs() { nproc 2>/dev/null || echo 2; }

# ./go test --tsan: one test program of just the files whose suites run threads (the push watcher, web requests,
# the audio device, the driver reading the log; listed in tests/CMakeLists.txt), and only those suites, so CI
# pays for the layers and a few test files.
TSAN_TARGETS=(tsan_tests)
TSAN_TESTS='^(Push|PushMessages|PushDependencies|PushLinks|Analytics|WebRequestTest|Log|FileSink|AudioTest|SdlAudioOutput|Driver[A-Za-z]*)\.'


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

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

# play_arguments ARGS...: sets PLAY_ARGS to the game's arguments. Without a display the game runs headless and
# says so, unless it only prints something and exits (--help, --version, --list-types) or already is headless.
play_arguments() {
  PLAY_ARGS=("$@")
  has_display && return 0
  only_prints "$@" && return 0
  local a
  for a in "$@"; do
    [ "$a" = --headless ] && return 0
  done
  echo "No display found: running headless."
  PLAY_ARGS=(--headless "$@")
}

# only_prints ARGS...: true when the game only prints something and exits.
only_prints() {
  local a
  for a in "$@"; do
    case "$a" in
      --help | -h | --version | --list-types) return 0 ;;
    esac
  done
  return 1
}

# port_taken PORT: true when something already listens on 127.0.0.1:PORT.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# free_port FIRST: FIRST when nothing listens there, else the next port after it that is free.
free_port() {
  local p=$1
  while port_taken "$p"; do
    p=$((p + 1))
    [ "$p" -gt 65535 ] && return 1
  done
  echo "$p"
}

# publisher_on_port PORT: the local server's files and a content folder for the game whose publisher pack names
# http://127.0.0.1:PORT/ (the shipped pack names port 8470); sets SERVER_DIR and CONTENT_ARGS.
publisher_on_port() {
  local port=$1 base="http://127.0.0.1:$1/" tool=build/release/bin/twinform-publisher
  local settings=content/publisher/settings.json
  SERVER_DIR=build/release/publisher-server
  CONTENT_ARGS=()
  [ "$port" = 8470 ] && return 0
  SERVER_DIR=build/release/publisher-server-$port
  local content=build/release/play-content-$port
  "$tool" build content-src/server "$SERVER_DIR" --settings "$settings" --base-url "$base" >/dev/null
  mkdir -p "$content"
  "$tool" build content-src/publisher "$content/publisher" --settings "$settings" --base-url "$base" >/dev/null
  local entry
  for entry in content/*; do
    [ "$(basename "$entry")" = publisher ] || ln -sfn "$PWD/$entry" "$content/"
  done
  sed "s#http://127.0.0.1:8470/#$base#g" "$settings" >"$content/publisher/settings.json"
  CONTENT_ARGS=(--content-dir "$content")
}

main() {
  cd "$(dirname "${BASH_SOURCE[0]}")"
  cmd=${1:-play}
  [ $# -gt 0 ] && shift
  case "$cmd" in
    play)
      ensure_packages
      build release twinform twinform-cipher twinform-publisher publisher-pack twinform-icon-set
      play_arguments "$@"
      if only_prints "$@"; then
        exec build/release/bin/twinform "${PLAY_ARGS[@]}"
      fi
      # The publisher's documents and icons come from a local server, so the game needs no outside network. When
      # port 8470 is taken (another game running, say), the server and a content folder naming it take a free one.
      port=$(free_port 8470)
      publisher_on_port "$port"
      server_log=build/release/publisher-server.log
      build/release/bin/twinform-publisher serve "$SERVER_DIR" --port "$port" >"$server_log" 2>&1 &
      server=$!
      trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
      echo "Publisher server on http://127.0.0.1:$port/ (log: $server_log)"
      status=0
      build/release/bin/twinform "${CONTENT_ARGS[@]}" "${PLAY_ARGS[@]}" || status=$?
      exit "$status"
      ;;
    test)
      ensure_packages
      if [ "${1:-}" = "--tsan" ]; then
        build tsan "${TSAN_TARGETS[@]}"
        ctest --preset tsan -R "$TSAN_TESTS"
        exit 0
      fi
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
    package)
      ensure_packages
      # Everything `cmake --install` installs, then the Debian package of it.
      build release "${INSTALLED_TARGETS[@]}"
      out=build/release/package
      (cd build/release && cpack -G DEB -B package)
      echo "Debian package: $(ls "$out"/twinform_*.deb)"
      ;;
    web)
      build_web
      case "${1:-}" in
        --check)
          web_node_modules
          start_web_server build/web/server.log
          web_check
          ;;
        --bench)
          web_node_modules
          build release twinform-bench
          start_web_server build/web/server.log
          echo "Browser build, level 10 at 1280x720, 600 frames (headless chromium, SwiftShader):"
          node "$WEB_CACHE/node/bench.mjs" "http://127.0.0.1:$WEB_PORT/play/" 600
          echo "Desktop program, the same frame (BM_RenderFrame, llvmpipe, 2 threads):"
          build/release/bin/twinform-bench --benchmark_filter='^BM_RenderFrame/' --benchmark_repetitions=3 \
            --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'BM_RenderFrame.*_(median|mean)'
          ;;
        "")
          start_web_server build/web/server.log
          echo "Twinform in the browser: http://127.0.0.1:$WEB_PORT/play/ (Ctrl-C stops the server; log: build/web/server.log)"
          wait "$WEB_SERVER"
          ;;
        *)
          echo "usage: ./go web [--check | --bench]" >&2
          exit 2
          ;;
      esac
      ;;
    *)
      echo "usage: ./go play [ARGS...] | ./go test [--sanitize | --tsan] | ./go bench [BENCHMARK ARGS...] | ./go package | ./go web [--check | --bench]" >&2
      exit 2
      ;;
  esac
}

# Sourced (by its test), it only defines the functions above.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
