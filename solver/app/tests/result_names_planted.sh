#!/usr/bin/env bash
# kor_vxx /Ar /Time with each kind of file planted at each of its result
# names (.t, .ex, .tt, .s, the /Time report): every run ends with a RESULT
# line within a bounded time; a character device or a FIFO with a reader
# takes the text; a FIFO without a reader, block device, socket or folder is
# refused and said ("not a regular file"), and stays as it is; a link to a
# regular file is written through and stays a link (an empty file: the .s
# is merged into an S-matrix file only); a hard link of another file ends
# with a RESULT line too. Device nodes are made
# in the work folder (root only; skipped otherwise).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
rm -rf "$work" && mkdir -p "$work"
# A socket's name must fit in 108 bytes: a deep build tree plants its cases
# in a short temporary folder instead.
if [ "${#work}" -gt 40 ]; then
  work="$(mktemp -d /tmp/kor-planted.XXXXXX)"
  trap 'rm -rf "$work"' EXIT
fi
task="$(basename "$example" .tpl)"
names=(t ex tt s timing_X_linux64.txt)
kinds=(fifo fifo_reader folder dangling victim_link hard_link)
if [ "$(id -u)" = 0 ]; then
  kinds+=(chr chr_link blk)
else
  echo "not root: the device cases are skipped"
fi
if command -v python3 > /dev/null; then
  kinds+=(socket)
else
  echo "no python3: the socket case is skipped"
fi
victim_text="victim's own text"

failed=0
fail_case() {
  echo "$1: $2"
  cat "$3/console.txt" 2> /dev/null || true
  failed=1
}

# One case: plants the kind at the name, runs the solver (bounded), and
# keeps the node's state before the run in before.txt.
run_case() {
  local name="$1" kind="$2"
  local dir="$work/$name.$kind"
  mkdir -p "$dir/elsewhere"
  cp "$example" "$dir/$task.tpl"
  local at="$dir/$task.$name"
  local node="$at"
  printf '%s\n' "$victim_text" > "$dir/elsewhere/victim"
  case "$kind" in
    fifo | fifo_reader) mkfifo "$at" ;;
    folder) mkdir "$at" ;;
    dangling) ln -s "$dir/elsewhere/later" "$at" && node="$dir/elsewhere/later" ;;
    victim_link) : > "$dir/elsewhere/linked" && ln -s "$dir/elsewhere/linked" "$at" &&
      node="$dir/elsewhere/linked" ;;
    hard_link) ln "$dir/elsewhere/victim" "$at" ;;
    chr) mknod "$at" c 1 3 ;;
    chr_link) mknod "$dir/elsewhere/null" c 1 3 && ln -s "$dir/elsewhere/null" "$at" &&
      node="$dir/elsewhere/null" ;;
    blk) mknod "$at" b 7 200 ;;
    socket) make_socket "$at" ;;
  esac
  echo "$node" > "$dir/node.txt"
  stat -c '%F %i %t:%T' "$node" > "$dir/before.txt" 2> /dev/null || echo none > "$dir/before.txt"
  local reader=""
  if [ "$kind" = fifo_reader ]; then
    timeout 600 cat "$at" > "$dir/read.txt" &
    reader=$!
    # The reader counts once it waits in its open for a writer.
    until_true $wait_bound reader_waits "$reader"
  fi
  local code=0
  (cd "$dir" && timeout 300 "$solver" /Ar /Time "$task.tpl" > console.txt 2>&1 < /dev/null) ||
    code=$?
  echo "$code" > "$dir/code.txt"
  if [ -n "$reader" ]; then
    # A run that never opened the FIFO leaves its reader waiting: released.
    { exec 3<> "$at"; exec 3>&-; } 2> /dev/null || true
    wait "$reader" || true
  fi
}

# pid (of timeout): its cat waits in its open of the FIFO for a writer.
reader_waits() {
  local child
  for child in $(pgrep -P "$1"); do
    [ "$(cat "/proc/$child/wchan" 2> /dev/null)" = wait_for_partner ] && return 0
  done
  return 1
}

# The cases of one name run side by side.
for name in "${names[@]}"; do
  for kind in "${kinds[@]}"; do
    run_case "$name" "$kind" &
  done
  wait
done

for name in "${names[@]}"; do
  for kind in "${kinds[@]}"; do
    dir="$work/$name.$kind"
    at="$dir/$task.$name"
    node="$(cat "$dir/node.txt")"
    before="$(cat "$dir/before.txt")"
    code="$(cat "$dir/code.txt")"
    where="$name with $kind"
    [ "$code" != 124 ] || fail_case "$where" "the run hung" "$dir"
    grep -q "RESULT" "$dir/console.txt" || fail_case "$where" "no RESULT line" "$dir"
    case "$kind" in
      fifo | folder | blk | socket)
        [ "$(stat -c '%F %i %t:%T' "$node")" = "$before" ] || fail_case "$where" "the node changed" "$dir"
        grep -q "not a regular file" "$dir/console.txt" ||
          fail_case "$where" "the reason is not said" "$dir"
        ;;
      chr | chr_link)
        [ "$(stat -c '%F %i %t:%T' "$node")" = "$before" ] || fail_case "$where" "the node changed" "$dir"
        ;;
      fifo_reader)
        [ -p "$at" ] || fail_case "$where" "the FIFO was replaced" "$dir"
        [ -s "$dir/read.txt" ] || fail_case "$where" "the reader got nothing" "$dir"
        ;;
      victim_link | dangling)
        [ -L "$at" ] || fail_case "$where" "the link was replaced" "$dir"
        [ -s "$node" ] || fail_case "$where" "nothing written at the link's file" "$dir"
        ;;
    esac
    case "$kind" in
      victim_link | dangling | hard_link) ;;
      *) [ "$(cat "$dir/elsewhere/victim")" = "$victim_text" ] || fail_case "$where" "the victim changed" "$dir" ;;
    esac
  done
done
[ "$failed" = 0 ] && echo "every planted result name: the run ended, nothing replaced"
exit "$failed"
