#!/usr/bin/env bash
# Start-up and memory of the game against the bare SDL program
# (bench/floor/FloorProgram.cpp), measured in the same run:
#   start    the median wall time of RUNS runs (default 15) from exec to the
#            first frame presented, which is a whole screen (each program
#            says when, asked by PAIRHUNT_STAMP_FIRST_FRAME; "exit" ends the
#            game right after it), and from exec to exit right after it (the
#            game closing its store as well): `pairhunt --headless` against
#            `pairhunt_floor --start`, the runs of the three taking turns;
#            "first run" with an empty data folder each time, "later runs"
#            with the folder of an earlier run (the rasters it kept)
#   memory   peak resident memory (/usr/bin/time -v) of 300 headless frames
#            of the heaviest shipped level (the first the level benchmark
#            lists: the most tiles times pattern cells, bench/BenchLevels.h)
#            against 300 frames of the floor's load, which draws a board of
#            that size (6 x 7 tiles of 5 x 5 patterns)
#
#   bench/start_and_memory.sh        (after ./dev bench or a build in build/)
#   BUILD=other-build RUNS=31 bench/start_and_memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-15}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy LC_ALL=C  # C: a decimal point in $EPOCHREALTIME

# Wall milliseconds of one run of a command, to its first frame and to its
# exit ("FIRST EXIT"; bash's own clock: no process of its own to start around it).
run_ms() {
  local t0=$EPOCHREALTIME out
  out=$(PAIRHUNT_STAMP_FIRST_FRAME=exit "$@" 2>&1 >/dev/null)
  local t1=$EPOCHREALTIME
  local first
  first=$(printf '%s\n' "$out" | awk '/^first frame at / { print $4; exit }')
  awk -v a="$t0" -v b="$t1" -v f="${first:-$t1}" 'BEGIN { printf "%d %d\n", (f - a) * 1000 + 0.5, (b - a) * 1000 + 0.5 }'
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
peak_kb() { # command...
  rm -rf "$data/run"
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }'
}

# The three take turns, so that the machine's load (shared, changing from
# second to second) weighs on each alike.
# The folder of a run long enough to keep every raster the first screens make
# (large ones are made on a worker beside the frames).
"$BUILD/pairhunt" --headless --data-dir "$data/kept" --frames 120 >/dev/null 2>&1
fresh=() kept=() bare=()
for _ in $(seq "$RUNS"); do
  rm -rf "$data/run"
  fresh+=("$(run_ms "$BUILD/pairhunt" --headless --data-dir "$data/run" --frames 600)")
  kept+=("$(run_ms "$BUILD/pairhunt" --headless --data-dir "$data/kept" --frames 600)")
  bare+=("$(run_ms "$BUILD/pairhunt_floor" --start)")
done
column() { # N: the Nth figure of each run
  awk -v n="$1" '{ print $n }' | median
}
game_start=$(printf '%s\n' "${fresh[@]}" | column 1)
game_warm=$(printf '%s\n' "${kept[@]}" | column 1)
floor_start=$(printf '%s\n' "${bare[@]}" | column 1)
game_start_exit=$(printf '%s\n' "${fresh[@]}" | column 2)
game_warm_exit=$(printf '%s\n' "${kept[@]}" | column 2)
floor_exit=$(printf '%s\n' "${bare[@]}" | column 2)
level=$("$BUILD/pairhunt_bench" --benchmark_list_tests --benchmark_filter='BM_LevelFrameAgainstTheFloor/.*/idle' |
  awk -F/ 'NR == 1 { print $2 }')
[ -f "assets/Levels/$level.json" ] || { echo "start_and_memory: no heaviest level found (got '$level')" >&2; exit 1; }
game_peak=$(peak_kb "$BUILD/pairhunt" --headless --data-dir "$data/run" --frames 300 --level "assets/Levels/$level.json")
floor_peak=$(peak_kb "$BUILD/pairhunt_floor" --frames 300)
awk -v gs="$game_start" -v gw="$game_warm" -v fs="$floor_start" -v gse="$game_start_exit" \
    -v gwe="$game_warm_exit" -v fe="$floor_exit" -v gp="$game_peak" -v fp="$floor_peak" -v lv="$level" 'BEGIN {
  printf "start to first frame, first run    game %5d ms   bare SDL %5d ms   ratio %.2f\n", gs, fs, gs / fs;
  printf "start to first frame, later runs   game %5d ms   bare SDL %5d ms   ratio %.2f\n", gw, fs, gw / fs;
  printf "start to exit, first run           game %5d ms   bare SDL %5d ms   ratio %.2f\n", gse, fe, gse / fe;
  printf "start to exit, later runs          game %5d ms   bare SDL %5d ms   ratio %.2f\n", gwe, fe, gwe / fe;
  printf "peak memory, level %-3s             game %5.1f MB   floor    %5.1f MB   ratio %.2f\n", lv, gp / 1024, fp / 1024, gp / fp }'
