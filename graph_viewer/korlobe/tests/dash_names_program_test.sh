#!/usr/bin/env bash
# Files whose names start with '-' named on the command line of KORPLOT,
# KORLOBE and Ornavux as a user runs them, on an X server (run under an X
# server of its own), with and without "--" in front: each program opens
# the file named (its window is named after it) instead of an untitled
# document or the most recent file, and makes no untitled list.
# Every wait is for a state (a window named); its bound only ends a test
# that failed.
# Usage: dash_names_program_test.sh KORLOBE KORPLOT Ornavux scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
ornavux=$(realpath "$3")
dir=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")
wait_bound=60

titled() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xdotool getwindowname "$window" 2>/dev/null | grep -qF -- "[$2]" && return 0
  done
  return 1
}

# run_case program file contents [words before the file...]
run_case() {
  local program=$1 file=$2 contents=$3 name folder pid
  shift 3
  name=$(basename "$program")
  folder="$dir/$name.$(echo "$file$*" | tr -c 'a-zA-Z0-9' '_')"
  mkdir -p "$folder"
  printf '%b' "$contents" >"$folder/$file"
  (cd "$folder" && XDG_CONFIG_HOME="$folder/config" exec "$program" "$@" "$file") \
    >>"$folder/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! until_true $wait_bound titled "$pid" "$file"; then
    fail "$name $* $file: no window is named after $file"
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      echo "  window: $(xdotool getwindowname "$window" 2>/dev/null)"
    done
    cat "$folder/out.txt"
  fi
  # An untitled document would have made its list in the folder.
  local made
  made=$(ls "$folder" | grep -E '^(KORGRO|KORVXOS)[0-9]+$')
  [ -z "$made" ] || fail "$name $* $file: an untitled list was made: $made"
  stop "$pid"
}

plot_list='#KORPLOT\r\n!Graphics parameters\r\n'
lobe_list='#KORGROTS\r\n!Graphics parameters\r\n'
run_case "$korplot" -a.soc "$plot_list"
run_case "$korplot" -b.soc "$plot_list" --
run_case "$korplot" -reverse "$plot_list" -reverse --
run_case "$korlobe" -x.dop "$lobe_list"
run_case "$korlobe" -y.dop "$lobe_list" --
run_case "$ornavux" -x.ex ''
run_case "$ornavux" -platform.ex '' --

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
