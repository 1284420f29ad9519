#!/usr/bin/env bash
# Builds the libraries of the web build for the wasm target, from Debian's own
# source packages, into a cache folder: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer,
# FreeType, SQLite, OpenSSL's libcrypto and GoogleTest (the last from the
# sources that libgtest-dev ships). nlohmann-json is header-only and copied
# from the host's package.
#
#   web/deps.sh CACHE_DIR [JOBS [LIBRARY...]]
#
# With no LIBRARY named, everything is built, in two lines side by side (SDL2
# and what builds on it; the others). Configuring with emcc is slow (every
# check compiles through it), so the first run takes a while.
#
# CACHE_DIR/src holds the unpacked sources, CACHE_DIR/build the build trees and
# CACHE_DIR/prefix what they install (include/, lib/, lib/pkgconfig/). Each
# library leaves a stamp naming its source version, so a second run only
# rebuilds what changed. Nothing is downloaded except by `apt-get source`.
set -euo pipefail

CACHE=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=${2:-4}
SRC=$CACHE/src
BUILD=$CACHE/build
PREFIX=$CACHE/prefix
mkdir -p "$SRC" "$BUILD" "$PREFIX/include" "$PREFIX/lib"

# Emscripten's own system libraries are prebuilt in Debian (its cache is
# frozen); only the compiler's temporary files go under the cache.
export EM_CACHE=/usr/share/emscripten/cache
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
CFLAGS_WEB="-O2"
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

log() { echo "web deps: $*" >&2; }

# The unpacked source folder of a Debian source package, fetched when missing.
# The newest version listed comes first; when the mirror no longer has it
# (a security update replaced it), the next one.
source_dir() { # source_dir PACKAGE
  local pkg=$1 version dir
  dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1 || true)
  if [ -n "$dir" ]; then echo "$dir"; return 0; fi
  local versions
  versions=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru)
  [ -n "$versions" ] || { echo "web deps: no source package '$pkg' (are the deb-src entries enabled?)" >&2; exit 1; }
  for version in $versions; do
    log "fetching the source of $pkg $version"
    rm -rf "$SRC/$pkg" && mkdir -p "$SRC/$pkg"
    if (cd "$SRC/$pkg" && apt-get source -qq "$pkg=$version" >/dev/null 2>"$SRC/$pkg.err"); then
      dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
      [ -n "$dir" ] && { echo "$dir"; return 0; }
    fi
    grep -E '^(E|W): ' "$SRC/$pkg.err" | grep -v unsandboxed | head -2 >&2 || true
  done
  echo "web deps: cannot fetch any source of '$pkg'" >&2
  exit 1
}

stamp_ok() { [ -f "$CACHE/stamps/$1" ] && [ "$(cat "$CACHE/stamps/$1")" = "$2" ]; }
stamp_set() { mkdir -p "$CACHE/stamps"; echo "$2" >"$CACHE/stamps/$1"; }

cmake_lib() { # cmake_lib NAME SOURCE_DIR [cmake options]
  local name=$1 dir=$2; shift 2
  rm -rf "$BUILD/$name"
  cmake -S "$dir" -B "$BUILD/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS_RELEASE="$CFLAGS_WEB" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD/$name.log" 2>&1 \
    || { tail -30 "$BUILD/$name.log" >&2; echo "web deps: configuring $name failed (log: $BUILD/$name.log)" >&2; exit 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >>"$BUILD/$name.log" 2>&1 \
    && cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 \
    || { tail -30 "$BUILD/$name.log" >&2; echo "web deps: building $name failed (log: $BUILD/$name.log)" >&2; exit 1; }
}

build_cmake_pkg() { # build_cmake_pkg NAME DEBIAN_SOURCE [cmake options]
  local name=$1 pkg=$2; shift 2
  local dir; dir=$(source_dir "$pkg")
  local key; key="$(basename "$dir") $*"
  stamp_ok "$name" "$key" && return 0
  log "building $name ($(basename "$dir"))"
  cmake_lib "$name" "$dir" "$@"
  stamp_set "$name" "$key"
}

build_sdl2() {
# SDL2: the browser back ends (canvas, WebGL, Web Audio), single-threaded.
build_cmake_pkg sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_ASSEMBLY=OFF

}

build_freetype() {
# FreeType without its optional codecs (no zlib, bzip2, png, brotli, harfbuzz).
build_cmake_pkg freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_image() {
# SDL2_image: SVG (its own nanosvg) and PNG (its own stb_image), saving PNG
# through its own miniz. No other formats.
build_cmake_pkg sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

}

build_sdl2_ttf() {
# SDL2_ttf over that FreeType, without HarfBuzz.
build_cmake_pkg sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

}

build_sdl2_mixer() {
# SDL2_mixer: the game plays WAV clips that it renders itself; no codecs.
build_cmake_pkg sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF
}

# SQLite: the amalgamation made from Debian's source tree (with the host's
# tclsh), compiled single-threaded and without loadable extensions.
build_sqlite() {
  local dir; dir=$(source_dir sqlite3)
  local key; key=$(basename "$dir")
  stamp_ok sqlite "$key" && return 0
  log "building sqlite ($key)"
  local b=$BUILD/sqlite
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl >"$b.log" 2>&1 && make -j "$JOBS" sqlite3.c >>"$b.log" 2>&1) \
    || { tail -30 "$b.log" >&2; echo "web deps: making the SQLite amalgamation failed (log: $b.log)" >&2; exit 1; }
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
  stamp_set sqlite "$key"
}

# OpenSSL: libcrypto only, portable C, no threads, no sockets.
build_openssl() {
  local dir; dir=$(source_dir openssl)
  local key; key=$(basename "$dir")
  stamp_ok openssl "$key" && return 0
  log "building openssl ($key)"
  local b=$BUILD/openssl
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="$CFLAGS_WEB" "$dir/Configure" linux-generic32 \
    --prefix="$PREFIX" --libdir=lib --openssldir=/ssl no-asm no-threads no-shared no-dso no-engine no-async \
    no-sock no-tests no-ui-console no-afalgeng no-stdio no-autoload-config >"$b.log" 2>&1 \
    && make -j "$JOBS" build_generated >>"$b.log" 2>&1 && make -j "$JOBS" libcrypto.a >>"$b.log" 2>&1) \
    || { tail -30 "$b.log" >&2; echo "web deps: building OpenSSL failed (log: $b.log)" >&2; exit 1; }
  cp "$b/libcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/openssl"
  cp -r "$dir/include/openssl" "$PREFIX/include/"
  cp "$b"/include/openssl/*.h "$PREFIX/include/openssl/"
  stamp_set openssl "$key"
}

# GoogleTest, for the test suites under node.
build_gtest() {
  local dir=/usr/src/googletest
  local key; key=$(dpkg-query -W -f='${Version}' libgtest-dev)
  stamp_ok gtest "$key" && return 0
  log "building googletest ($key)"
  cmake_lib gtest "$dir" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
  stamp_set gtest "$key"
}

# nlohmann-json: header-only; the host package's headers serve as they are.
build_json() {
  [ -f "$PREFIX/include/nlohmann/json.hpp" ] || cp -r /usr/include/nlohmann "$PREFIX/include/"
}

shift $(($# < 2 ? $# : 2))
if [ $# -gt 0 ]; then
  for lib in "$@"; do "build_$lib"; done
  exit 0
fi
# Two lines at once, each with half the jobs.
half=$(((JOBS + 1) / 2))
"$0" "$CACHE" "$half" sdl2 sdl2_image freetype sdl2_ttf sdl2_mixer &
first=$!
"$0" "$CACHE" "$half" sqlite openssl gtest json || { wait $first || true; exit 1; }
wait $first
log "ready in $PREFIX"
