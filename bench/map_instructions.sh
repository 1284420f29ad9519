#!/usr/bin/env bash
# Instructions of the level map on the main thread, counted by callgrind:
# entering the map (scene build and first two frames) and one idle frame,
# over 45 generated level records and over 1000, from
# BM_LevelMapAgainstItsSize, with their ratios (1000 over 45).
#
#   bench/map_instructions.sh            (after ./dev bench or a build in build/)
#   BUILD=build bench/map_instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "map_instructions: valgrind is not installed (Debian package valgrind)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
  --collect-atstart=no --toggle-collect='*EnterTheMap*' --toggle-collect='*IdleMapFrames*' \
  "$BUILD/pairhunt_bench" --benchmark_filter=BM_LevelMapAgainstItsSize >"$out/stdout" 2>"$out/stderr"
callgrind_annotate --inclusive=yes "$out/cg" >"$out/annotated"
cost() { grep -E "$1" "$out/annotated" | head -1 | awk '{gsub(",", "", $1); print $1}'; }
# Eight entries and 120 idle frames of each (bench/LevelMapBench.cpp).
awk -v e45="$(cost 'EnterTheMap<45>')" -v e1000="$(cost 'EnterTheMap<1000>')" \
    -v i45="$(cost 'IdleMapFrames<45>')" -v i1000="$(cost 'IdleMapFrames<1000>')" 'BEGIN {
  printf "enter  45 levels  %8.2f M instructions\n", e45 / 8 / 1e6;
  printf "enter  1000       %8.2f M instructions\n", e1000 / 8 / 1e6;
  printf "enter  ratio      %8.2f\n", e1000 / e45;
  printf "idle   45 levels  %8.2f M instructions a frame\n", i45 / 120 / 1e6;
  printf "idle   1000       %8.2f M instructions a frame\n", i1000 / 120 / 1e6;
  printf "idle   ratio      %8.2f\n", i1000 / i45 }'
