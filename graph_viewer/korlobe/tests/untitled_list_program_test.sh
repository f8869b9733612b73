#!/usr/bin/env bash
# The list of an untitled document, in KORPLOT and KORLOBE as a user runs
# them, on an X server (run under xvfb-run -a), with real key presses
# through xdotool: a start without a file and File > New (Ctrl+N) each take
# the next name that holds nothing (KORGRO1, KORGRO2, ... in KORPLOT,
# KORVXOS1, ... in KORLOBE); a list an earlier session left, a link, a FIFO
# and a folder at the names before stay as they were.
# Every wait is for a state (a window shown, a file made); its bound only
# ends a test that failed.
# Usage: untitled_list_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool cmp mkfifo

dir=$(fresh_folder "$dir")

wait_bound=60

is_list() { [ -f "$1" ] && [ ! -L "$1" ] && head -c ${#2} "$1" | grep -qx -- "$2"; }
titled() { xdotool getwindowname "$(document_window "$1")" 2>/dev/null | grep -qF -- "[$2]"; }

# run_case program untitled-name signature
run_case() {
  local program=$1 base=$2 signature=$3 name pid folder failed_before=$failures
  name=$(basename "$program")
  folder="$dir/$name"
  mkdir -p "$folder"
  # An earlier session's list, and what else may hold the next names.
  printf '%s\r\n!Graphics parameters\r\n!the list of an earlier session\r\n' "$signature" \
    >"$folder/${base}1"
  cp "$folder/${base}1" "$dir/$name.earlier"
  echo "the user's text" >"$folder/victim.txt"
  ln -s victim.txt "$folder/${base}2"
  mkfifo "$folder/${base}3"
  mkdir "$folder/${base}4"

  # A start without a file: the untitled document's list at the fifth name.
  (cd "$folder" && XDG_CONFIG_HOME="$folder/config" exec "$program") >>"$folder/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! until_true $wait_bound is_list "$folder/${base}5" "$signature"; then
    fail "$name: a start without a file made no list at ${base}5"
    ls -l "$folder"
  elif ! until_true $wait_bound titled "$pid" "${base}5"; then
    fail "$name: the window is not named after ${base}5"
  fi

  # File > New: the next free name.
  local window
  window=$(document_window "$pid")
  if [ "$failures" -ne "$failed_before" ]; then
    :  # the start failed already: File > New is not tried
  elif [ -z "$window" ]; then
    fail "$name showed no window"
  else
    timeout 10 xdotool windowfocus --sync "$window" key ctrl+n
    until_true $wait_bound is_list "$folder/${base}6" "$signature" ||
      fail "$name: File > New made no list at ${base}6"
  fi

  cmp -s "$folder/${base}1" "$dir/$name.earlier" ||
    fail "$name: the earlier session's list at ${base}1 was written over"
  [ -L "$folder/${base}2" ] || fail "$name: the link at ${base}2 was replaced"
  [ "$(cat "$folder/victim.txt")" = "the user's text" ] ||
    fail "$name: victim.txt, named by the link at ${base}2, was changed"
  [ -p "$folder/${base}3" ] || fail "$name: the FIFO at ${base}3 is gone"
  [ -d "$folder/${base}4" ] || fail "$name: the folder at ${base}4 is gone"
  [ -e "$folder/${base}7" ] && fail "$name: a list was made at ${base}7 as well"
  stop "$pid"
}

run_case "$korplot" KORGRO "#KORPLOT"
run_case "$korlobe" KORVXOS "#KORGROTS"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "untitled lists: all passed"
