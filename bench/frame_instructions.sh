#!/usr/bin/env bash
# Instructions per frame, counted by callgrind on the main thread: one whole
# frame of the busiest shipped level (logic and drawing) and one frame of its
# floor (the same draws by bare SDL calls), from BM_LevelFrameAgainstTheFloor.
# Instruction counts hold still on a shared machine where timings do not.
#
#   bench/frame_instructions.sh            (after ./dev bench or a build in build/)
#   FRAMES=60 BUILD=build bench/frame_instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
FRAMES=${FRAMES:-40}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "frame_instructions: valgrind is not installed (Debian package valgrind)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
PAIRHUNT_BENCH_FRAMES=$FRAMES SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
  --collect-atstart=no --toggle-collect='*StepTheLevelFrame*' --toggle-collect='*Floor::DrawFrame*' \
  "$BUILD/pairhunt_bench" --benchmark_filter=BM_LevelFrameAgainstTheFloor >"$out/stdout" 2>"$out/stderr"
callgrind_annotate --inclusive=yes "$out/cg" >"$out/annotated"
cost() { grep -E "$1" "$out/annotated" | head -1 | awk '{gsub(",", "", $1); print $1}'; }
level=$(cost 'StepTheLevelFrame')
floor=$(cost 'Floor::DrawFrame')
# The level frame runs once more than the floor: the frame whose draws the floor replays.
awk -v l="$level" -v f="$floor" -v n="$FRAMES" 'BEGIN {
  lp = l / (n + 1); fp = f / n;
  printf "level frame  %8.2f M instructions\n", lp / 1e6;
  printf "floor frame  %8.2f M instructions\n", fp / 1e6;
  printf "ratio        %8.2f\n", lp / fp }'
