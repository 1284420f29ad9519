#!/usr/bin/env bash
# The checks of ./dev web --test, after the build: the engine and game suites
# built as wasm and run under node (the cases that cannot run there are listed
# in web/node-skips.txt, each with its reason), then the page in headless
# Chromium (web/browser-test.js) against the native build's screenshots.
#
#   web/test.sh ROOT WEB_BUILD_DIR
set -euo pipefail
root=$1
web=$2
# The wasm C library takes its time zone from JavaScript's clock, not from TZ
# as set inside a test: node runs in the zone the time zone test sets (MSK-3,
# three hours east of UTC).
export NODE_PATH=/usr/share/nodejs SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TZ=Etc/GMT-3
skips=$(sed 's/#.*//' "$root/web/node-skips.txt" | awk 'NF { print $1 }' | paste -sd: -)
status=0
for suite in engine game; do
  echo "web: the $suite suite under node"
  node --no-experimental-fetch "$web/game/${suite}_tests.js" ${skips:+--gtest_filter="-$skips"} --gtest_brief=1 \
    || status=1
done
echo "web: the page in headless Chromium"
node "$root/web/browser-test.js" "$web/site" "$root/build/pairhunt" "$web/shots" "$root/assets" || status=1
exit $status
