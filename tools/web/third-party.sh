#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SQLite, pugixml) from Debian's source
# packages with emscripten, into CACHE/prefix. Emscripten's own "ports" download from the internet, so they are
# not used. Debian's sources come through a private apt configuration: no system file changes.
#
#     tools/web/third-party.sh CACHE        (CACHE: build/web-cache)
#
# A library already in CACHE/prefix is left alone, so CI pays for this once per cache.
set -euo pipefail
cache=$(realpath -m "$1")
prefix=$cache/prefix
mkdir -p "$cache" "$cache/src" "$prefix/include" "$prefix/lib"
jobs=${TWINFORM_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian's emscripten keeps its cache frozen in /usr/share: work on a writable copy.
if [ ! -d "$cache/em-cache" ]; then
  cp -a /usr/share/emscripten/cache "$cache/em-cache.tmp"
  mv "$cache/em-cache.tmp" "$cache/em-cache"
fi
export EM_CACHE=$cache/em-cache EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs

# apt-get source with deb-src lines for the suites the machine's apt already uses.
apt_source() {
  local pkg=$1 apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$cache/src"
  if [ ! -f "$apt/sources.list" ]; then
    local mirror security
    mirror=$(grep -rhoE 'https?://[^ ]*debian/?$' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | head -1 || true)
    security=$(grep -rhoE 'https?://[^ ]*debian-security/?$' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | head -1 || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    security=${security:-http://deb.debian.org/debian-security}
    printf 'deb-src %s bookworm main\ndeb-src %s bookworm-security main\n' "$mirror" "$security" >"$apt/sources.list"
  fi
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  [ -f "$apt/updated" ] || { apt-get "${opts[@]}" update -qq && touch "$apt/updated"; }
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only -qq "$pkg" >/dev/null &&
    for dsc in "${pkg}"_*.dsc; do dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1 || dpkg-source -x "$dsc"; done) || true
}

src_dir() { find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  [ -n "$(src_dir libsdl2)" ] || apt_source libsdl2
  s=$(src_dir libsdl2)
  emcmake cmake -S "$s" -B "$cache/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$cache/build/sdl2" -j "$jobs" >/dev/null
  cmake --install "$cache/build/sdl2" >/dev/null
fi

if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  [ -n "$(src_dir sqlite3)" ] || apt_source sqlite3
  s=$(src_dir sqlite3)
  b=$cache/build/sqlite3
  rm -rf "$b" && mkdir -p "$b"
  # The amalgamation is made with the host's tools; only its compilation is emscripten's.
  (cd "$b" && "$s/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libpugixml.a" ]; then
  [ -n "$(src_dir pugixml)" ] || apt_source pugixml
  s=$(src_dir pugixml)
  mkdir -p "$cache/build/pugixml"
  em++ -O2 -std=c++17 -c "$s/src/pugixml.cpp" -o "$cache/build/pugixml/pugixml.o"
  emar rcs "$prefix/lib/libpugixml.a" "$cache/build/pugixml/pugixml.o"
  cp "$s/src/pugixml.hpp" "$s/src/pugiconfig.hpp" "$prefix/include/"
fi

# Header-only libraries from the host's Debian packages, copied: the browser build must never see /usr/include.
inc=$prefix/include
[ -d "$inc/nlohmann" ] || cp -r /usr/include/nlohmann "$inc/"
[ -d "$inc/fmt" ] || cp -r /usr/include/fmt "$inc/"
[ -d "$inc/stb" ] || cp -r /usr/include/stb "$inc/"
echo "Browser libraries ready in $prefix"
