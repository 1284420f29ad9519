#!/usr/bin/env bash
# Gathers the web build's page into a folder that any static web server can
# serve: index.html, the program (.js, .wasm), its files (.data), the web app
# manifest, the icons and the service worker, named after this build.
#
#   web/site.sh GAME_BUILD_DIR SITE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
rm -rf "$2"
mkdir -p "$2"
site=$(cd "$2" && pwd)
cd "$(dirname "$0")"
cp "$build/pairhunt.html" "$site/index.html"
cp "$build/pairhunt.js" "$build/pairhunt.wasm" "$build/pairhunt.data" "$site/"
cp manifest.webmanifest "$site/"
for size in 192 512; do
  rsvg-convert -w $size -h $size icon.svg -o "$site/icon-$size.png"
done
# The offline cache is named after what it holds, so a new build replaces it.
id=$(cat "$site/pairhunt.js" "$site/pairhunt.wasm" "$site/pairhunt.data" "$site/index.html" | sha256sum | cut -c1-12)
sed "s/@BUILD@/$id/" sw.js >"$site/sw.js"
echo "web: wrote $site (build $id)"
