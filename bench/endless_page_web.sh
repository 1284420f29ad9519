#!/usr/bin/env bash
# The time to make and balance one page of nine generated levels in the
# browser build: bench/web/EndlessPage.cpp built with em++ against the web
# build's libraries (JOBS=3 ./dev web first), run under node and then as a
# page in headless Chromium. Also checks that level 46 comes out as the same
# bytes as the native `--print-level 46` (when ./build/pairhunt is there).
#
#   bench/endless_page_web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
lib=$root/build-web/game
[ -f "$lib/libgame.a" ] || { echo "endless_page_web: no web build; run JOBS=3 ./dev web first" >&2; exit 2; }
work=$(mktemp -d)
trap 'kill "${server:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
export EM_CACHE=/usr/share/emscripten/cache NODE_PATH=/usr/share/nodejs
flags=(-std=c++20 -O2 -DNDEBUG -fexceptions -mtail-call -I"$root" -I"$root/build/engine-include")
em++ "${flags[@]}" bench/web/EndlessPage.cpp "$lib/libgame.a" "$lib/libengine.a" -sALLOW_MEMORY_GROWTH=1 \
  -sENVIRONMENT=node -o "$work/node.js" 2>/dev/null
em++ "${flags[@]}" bench/web/EndlessPage.cpp "$lib/libgame.a" "$lib/libengine.a" -sALLOW_MEMORY_GROWTH=1 \
  -sMINIFY_HTML=0 -o "$work/page.html" 2>/dev/null
echo "== node $(node --version)"
node --no-experimental-fetch "$work/node.js" | tee "$work/node.out"
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work" >/dev/null 2>&1 &
server=$!
sleep 1
echo "== $(chromium --version 2>/dev/null | head -1)"
node bench/web/console.js "http://127.0.0.1:$port/page.html" | tee "$work/page.out"
if [ -x build/pairhunt ]; then
  native=$(./build/pairhunt --print-level 46)
  for out in node page; do
    if [ "level 46: $native" = "$(grep '^level 46: ' "$work/$out.out")" ]; then
      echo "level 46 ($out): the same bytes as the native build"
    else
      echo "level 46 ($out): DIFFERS from the native build" >&2
      exit 1
    fi
  done
fi
