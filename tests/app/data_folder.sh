#!/usr/bin/env bash
# The program and its data folder, run as a player's system runs it:
# - one copy per folder: while another process holds the folder's lock, a
#   second copy ends with status 3 and a plain message, and leaves every file
#   of the folder as it was; the lock goes with its holder, even a killed one;
# - a pipe named like the analytics log is refused, never waited on: the run
#   ends as usual;
# - two real games on one folder: the second is refused while the first runs;
# - SIGTERM and SIGINT end a run that would go on for ever, with the status
#   128 + the signal and the store closed (its journal folded back in).
# Nothing here waits on the clock: `timeout` only stops a run that hangs.
#
#   data_folder.sh PATH_TO_PAIRHUNT
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/err" ] && cat "$work/err" >&2
  failed=1
}

# run DIR ARGS...: one short headless run on DIR; its status in $got.
run() {
  local dir=$1
  shift
  timeout -k 5 60 "$game" --headless --data-dir "$dir" "$@" >"$work/out" 2>"$work/err"
  got=$?
}

# What the folder holds, file by file, to see that nothing changed.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# One copy per folder.
folder=$work/one
run "$folder" --frames 5
[ "$got" -eq 0 ] || fail "a first run on a new folder: status $got"
before=$(snapshot "$folder")
(
  exec 9>"$folder/pairhunt.lock"
  flock -n 9 || exit 9
  echo 4242 >&9
  run "$folder" --frames 5
  exit "$got"
)
got=$?
[ "$got" -eq 3 ] || fail "a second copy while the folder is held: status $got (expected 3)"
grep -qF "already running on this data folder (process 4242)" "$work/err" ||
  fail "a second copy does not say that another one is running"
after=$(snapshot "$folder")
# The holder wrote its own number into the lock file; nothing else may change.
[ "$(grep -v pairhunt.lock <<<"$before")" = "$(grep -v pairhunt.lock <<<"$after")" ] ||
  fail "a second copy changed the folder: $(diff <(echo "$before") <(echo "$after"))"
(
  bash -c 'exec 9>"$1"; flock -n 9 && kill -KILL $$' _ "$folder/pairhunt.lock"
  :
) 2>/dev/null
run "$folder" --frames 5
[ "$got" -eq 0 ] || fail "a run after the holder was killed: status $got"

# A pipe under the analytics log's name.
folder=$work/pipe
mkdir -p "$folder"
mkfifo "$folder/analytics.jsonl"
run "$folder" --frames 30
[ "$got" -eq 0 ] || fail "a run with a pipe for the analytics log: status $got"
grep -qF "$folder/analytics.jsonl is a pipe, not a regular file" "$work/err" ||
  fail "the pipe for the analytics log is not reported"

# stop SIGNAL: a run with no end of its own, stopped by SIGNAL once its first
# frame is up (the pipe's lines say when); the folder's log is a pipe too.
stop() {
  local signal=$1 number=$2
  folder=$work/signal-$signal
  mkdir -p "$folder"
  mkfifo "$folder/analytics.jsonl" "$work/said-$signal"
  PAIRHUNT_STAMP_FIRST_FRAME=1 timeout -k 5 60 "$game" --headless --data-dir "$folder" \
    >"$work/out" 2>"$work/said-$signal" &
  local runner=$!
  local line
  : >"$work/err"
  # Kept open to the end, so that the game's later lines still have a reader.
  exec 7<"$work/said-$signal"
  while IFS= read -r line <&7; do
    echo "$line" >>"$work/err"
    case $line in "first frame at"*) break ;; esac
  done
  local first
  first=$(cat "$folder/pairhunt.lock")
  # A second copy of the game beside the running one: refused (that it
  # touches nothing is seen above, where the folder stands still).
  timeout -k 5 60 "$game" --headless --data-dir "$folder" --frames 5 >"$work/out" 2>"$work/second"
  got=$?
  [ "$got" -eq 3 ] || fail "SIG$signal: a second game beside the first: status $got (expected 3)"
  grep -qF "already running on this data folder (process $first)" "$work/second" ||
    fail "SIG$signal: the second game does not name the first: $(cat "$work/second")"
  kill "-$signal" "$first"
  cat <&7 >>"$work/err"
  exec 7<&-
  wait "$runner"
  got=$?
  [ "$got" -eq $((128 + number)) ] || fail "SIG$signal: status $got (expected $((128 + number)))"
  [ -e "$folder/store.db-wal" ] && fail "SIG$signal: the store was not closed (its journal is left)"
  [ -s "$folder/store.db" ] || fail "SIG$signal: no store"
  if command -v sqlite3 >/dev/null; then
    [ "$(sqlite3 "$folder/store.db" "SELECT value FROM kv WHERE key = 'session_count'")" = 1 ] ||
      fail "SIG$signal: the run's launch is not in the store"
  fi
}
stop TERM 15
stop INT 2

[ "$failed" -eq 0 ] && echo "data folder: every case as expected"
exit "$failed"
