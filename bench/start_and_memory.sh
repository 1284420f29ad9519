#!/usr/bin/env bash
# Start-up and memory of the game against the bare SDL program
# (bench/floor/FloorProgram.cpp), measured in the same run:
#   start    the median wall time of 7 runs from exec to exit after the
#            first frame: `pairhunt --headless --frames 1` against
#            `pairhunt_floor --start`; "first run" with an empty data folder
#            each time, "later runs" with the folder of an earlier run (the
#            rasters it kept)
#   memory   peak resident memory (/usr/bin/time -v) of 300 headless frames
#            of the busiest shipped level against 300 frames of the floor's load
#
#   bench/start_and_memory.sh        (after ./dev bench or a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RUNS=${RUNS:-7}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy

median_ms() { # fresh|kept command...
  local mode=$1 times=()
  shift
  [ "$mode" = kept ] && "$@" >/dev/null 2>&1
  for _ in $(seq "$RUNS"); do
    [ "$mode" = fresh ] && rm -rf "$data/run"
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
peak_kb() { # command...
  rm -rf "$data/run"
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }'
}

game_start=$(median_ms fresh "$BUILD/pairhunt" --headless --data-dir "$data/run" --frames 1)
rm -rf "$data/run"
game_warm=$(median_ms kept "$BUILD/pairhunt" --headless --data-dir "$data/run" --frames 1)
floor_start=$(median_ms fresh "$BUILD/pairhunt_floor" --start)
game_peak=$(peak_kb "$BUILD/pairhunt" --headless --data-dir "$data/run" --frames 300 --level assets/Levels/18.json)
floor_peak=$(peak_kb "$BUILD/pairhunt_floor" --frames 300)
awk -v gs="$game_start" -v gw="$game_warm" -v fs="$floor_start" -v gp="$game_peak" -v fp="$floor_peak" 'BEGIN {
  printf "start, first run      game %5d ms   bare SDL %5d ms   ratio %.2f\n", gs, fs, gs / fs;
  printf "start, later runs     game %5d ms   bare SDL %5d ms   ratio %.2f\n", gw, fs, gw / fs;
  printf "peak memory           game %5.1f MB   floor    %5.1f MB   ratio %.2f\n", gp / 1024, fp / 1024, gp / fp }'
