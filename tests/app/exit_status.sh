#!/usr/bin/env bash
# The program's exit status for --level files, run as a tool would run it:
# a file that cannot be read or a level the game would refuse ends a scripted
# run (--frames) with status 2 and a message naming the file; a pipe or a
# device is refused at once instead of waited on; a sound level plays (0).
# Without a display a run says so in its own words, and no library it uses
# adds lines of its own to stderr. --print-level prints a level, or names a
# wrong number with status 2.
#
#   exit_status.sh PATH_TO_PAIRHUNT
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

good='{"key":"1","columns":3,"rows":3,"field":[1,1,1,1,1,1,1,1,1],"turn":5,"stars":[30,20,10]}'
printf '%s' "$good" >"$work/good.json"
printf '%s' "${good%\}},\"tileSize\":7}" >"$work/refused.json"
printf '{"key":"1","time":1e309}' >"$work/overflow.json"
printf '{"key":"1","key":"2"}' >"$work/twice.json"
mkfifo "$work/pipe.json"

# expect STATUS TEXT FILE: run the game on FILE for one frame; TEXT must be
# in its stderr (empty: nothing may be written there).
expect() {
  local status=$1 text=$2 file=$3 got
  timeout 60 "$game" --headless --data-dir "$work/data" --level "$file" --frames 1 >"$work/out" 2>"$work/err"
  got=$?
  local said=1
  if [ -z "$text" ]; then [ -s "$work/err" ] && said=0; else grep -qF -- "$text" "$work/err" || said=0; fi
  if [ "$got" -ne "$status" ] || [ "$said" -eq 0 ]; then
    echo "FAILED: --level $file: status $got (expected $status), stderr:" >&2
    cat "$work/err" >&2
    failed=1
  fi
}

expect 0 "" "$work/good.json"
expect 2 "cannot play the level file '$work/refused.json': tileSize: must be 3, 4 or 5, is 7" "$work/refused.json"
expect 2 "the level file '$work/overflow.json' holds a value out of range: number overflow parsing '1e309'" \
  "$work/overflow.json"
expect 2 "the key \"key\" appears twice" "$work/twice.json"
expect 2 "the level file '$work/pipe.json' is a pipe, not a regular file" "$work/pipe.json"
expect 2 "the level file '/dev/zero' is a device, not a regular file" /dev/zero
expect 2 "cannot read the level file '$work/absent.json'" "$work/absent.json"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
  timeout 60 "$game" --data-dir "$work/data" --frames 1 >"$work/out" 2>"$work/err"
if [ "$(cat "$work/err")" != "pairhunt: no display found; running headless" ]; then
  echo "FAILED: a run without a display wrote more than its own line to stderr:" >&2
  cat "$work/err" >&2
  failed=1
fi
# --print-level: a level's JSON on stdout, the same every time; a wrong
# number is named with status 2.
"$game" --print-level 46 >"$work/46a" 2>"$work/err" && "$game" --print-level 46 >"$work/46b" 2>>"$work/err"
if [ $? -ne 0 ] || ! cmp -s "$work/46a" "$work/46b" || ! grep -q '^{"key":"46",' "$work/46a" || [ -s "$work/err" ]; then
  echo "FAILED: --print-level 46 printed different or no JSON:" >&2
  cat "$work/err" >&2
  failed=1
fi
for wrong in 0 -1 x 10000; do
  "$game" --print-level "$wrong" >"$work/out" 2>"$work/err"
  got=$?
  if [ "$got" -ne 2 ] || ! grep -qF -- "--print-level needs a level number from 1 to 9999" "$work/err" || [ -s "$work/out" ]; then
    echo "FAILED: --print-level $wrong: status $got (expected 2), stderr:" >&2
    cat "$work/err" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "exit status: every case as expected"
exit "$failed"
