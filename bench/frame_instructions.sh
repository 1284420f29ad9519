#!/usr/bin/env bash
# Instructions per frame, counted by callgrind on the main thread, for each
# case of BM_LevelFrameAgainstTheFloor (bench/LevelFloorBench.cpp: the
# heaviest shipped levels idle, during successes and with the multiplier bar
# draining, and successes on the largest board): one whole measured frame of
# the level (logic and drawing) against one frame of its floor (the same
# draws by bare SDL calls), and the worst ratio of them all. Instruction
# counts hold still on a shared machine where timings do not.
#
#   bench/frame_instructions.sh                 (after ./dev bench or a build in build/)
#   bench/frame_instructions.sh '45/idle'       only the cases whose name matches
#   FRAMES=60 BUILD=build bench/frame_instructions.sh
#   WINDOW=1 bench/frame_instructions.sh        in a window of a virtual display (xvfb-run),
#                                               drawn by SDL's software renderer
#   PAIRHUNT_BENCH_LEVELS=all bench/frame_instructions.sh   every shipped level
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
FRAMES=${FRAMES:-40}
WINDOW=${WINDOW:-0}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "frame_instructions: valgrind is not installed (Debian package valgrind)" >&2
  exit 1
fi
run=()
if [ "$WINDOW" != 0 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "frame_instructions: WINDOW=1 needs xvfb-run (Debian package xvfb)" >&2
    exit 1
  fi
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_RENDER_DRIVER=software PAIRHUNT_BENCH_WINDOW=1)
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mapfile -t cases < <(PAIRHUNT_BENCH_FRAMES=$FRAMES "$BUILD/pairhunt_bench" --benchmark_list_tests \
  --benchmark_filter="BM_LevelFrameAgainstTheFloor/.*${1:-}")
if [ ${#cases[@]} -eq 0 ]; then
  echo "frame_instructions: no case matches '${1:-}'" >&2
  exit 1
fi
printf '%-44s %12s %12s %7s\n' case "level M" "floor M" ratio
worst=0 worst_case=none
for c in "${cases[@]}"; do
  PAIRHUNT_BENCH_FRAMES=$FRAMES SDL_AUDIODRIVER=dummy "${run[@]}" valgrind --tool=callgrind \
    --callgrind-out-file="$out/cg" --collect-atstart=no --toggle-collect='*StepTheLevelFrame*' \
    --toggle-collect='*Floor::DrawFrame*' "$BUILD/pairhunt_bench" --benchmark_filter="^$c\$" \
    >"$out/stdout" 2>"$out/stderr" || { cat "$out/stderr" >&2; exit 1; }
  if grep -q 'error_occurred\|ERROR OCCURRED' "$out/stdout"; then
    echo "frame_instructions: $c did not run:" >&2
    cat "$out/stdout" >&2
    exit 1
  fi
  callgrind_annotate --inclusive=yes "$out/cg" >"$out/annotated"
  cost() { grep -E "$1" "$out/annotated" | head -1 | awk '{gsub(",", "", $1); print $1}'; }
  level=$(cost 'StepTheLevelFrame')
  floor=$(cost 'Floor::DrawFrame')
  # Each measured frame of the level is followed by one floor frame.
  name=${c#BM_LevelFrameAgainstTheFloor/}
  name=${name%%/iterations*}
  line=$(awk -v c="$name" -v l="$level" -v f="$floor" -v n="$FRAMES" 'BEGIN {
    printf "%-44s %12.2f %12.2f %7.3f", c, l / n / 1e6, f / n / 1e6, l / f }')
  echo "$line"
  ratio=$(awk '{ print $4 }' <<<"$line")
  if awk -v r="$ratio" -v w="$worst" 'BEGIN { exit !(r > w) }'; then
    worst=$ratio worst_case=$name
  fi
done
echo "worst        $worst_case  ratio $worst"
