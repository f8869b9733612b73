#!/usr/bin/env bash
# Changes a window could not save are not dropped at the end, in KORPLOT and
# KORLOBE as a user runs them, on an X server (run under xvfb-run -a), with
# real key presses through xdotool and the list really moved away (mv, as a
# file manager does) while the window shows it, then zoomed (+):
# - File > Exit asks; Cancel keeps the program; Save As saves the zoomed
#   view under the name typed and ends;
# - File > Exit, Discard: ends, and the list is not written;
# - File > Close asks; Cancel keeps the window; a SIGTERM then ends the
#   program with a console line that names the list;
# - a SIGTERM while the question of File > Exit is open does the same.
# Every wait is for a state (a window shown or gone, a file written, the
# program ended); its bound only ends a test that failed.
# Usage: unsaved_changes_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool cmp grep

dir=$(fresh_folder "$dir")

question="Changes not saved"

holds_zoom() { grep -qF $'\r\n#Ymax 0.75\r\n' "$1" 2>/dev/null; }
said_lost() { grep -qF "The changes to $2 were not saved" "$1"; }

# pid key: File > key; true once the question about the unsaved changes
# shows.
file_command_asks() {
  file_command_until "$1" "$2" has_named "$1" "$question"
}
# pid keys...: pressed in the question.
answer() {
  local pid=$1
  shift
  keys_to "$(windows_named "$pid" "$question" | head -1)" "$@"
}
# program folder list signature: started on the list (Y 0..1 by hand; its
# graph a file that does not exist, so that it loads at once), the list
# then moved away and the view zoomed by +. Sets $pid; false when the
# window never showed.
start_and_zoom_while_gone() {
  local program=$1 folder=$2 list=$3 signature=$4
  mkdir -p "$folder/away"
  printf '%s\r\n#Ymin 0\r\n#Ymax 1\r\n#nAFlagY 0\r\nmissing.x A 1 1 1 1 1\r\n' "$signature" \
    >"$folder/$list"
  start "$program" "$folder" "$list"
  pid=${pids[-1]}
  until_true $wait_bound has_document_window "$pid" || return 1
  until_true $wait_bound count_is "$pid" 1
  mv "$folder/$list" "$folder/away/$list"
  cp "$folder/away/$list" "$folder/$list.read"
  keys_to "$(document_window "$pid")" plus
}
# The list moved away is as it was read, and nothing is at its old place.
list_untouched() {
  local folder=$1 list=$2
  cmp -s "$folder/away/$list" "$folder/$list.read" ||
    fail "$name $list: the list moved away was changed"
  [ -e "$folder/$list" ] && fail "$name $list: a list was written at the old place"
}
# pid: ended with code 0 (as File > Exit gives).
ended_well() {
  local code=0
  until_true $wait_bound gone "$1" || return 1
  wait "$1" || code=$?
  [ "$code" -eq 0 ] || fail "$name: exit code $code"
}

# run_case program list-extension signature
run_case() {
  local program=$1 ext=$2 signature=$3 folder pid
  name=$(basename "$program")
  folder="$dir/$name"
  mkdir -p "$folder"

  # 1. File > Exit: Cancel, then Save As.
  if ! start_and_zoom_while_gone "$program" "$folder" "exit.$ext" "$signature"; then
    fail "$name exit.$ext showed no window"
  elif ! file_command_asks "$pid" x; then
    fail "$name: File > Exit did not ask about the zoom the list could not take"
  else
    answer "$pid" Escape
    until_true $wait_bound lacks_named "$pid" "$question" || fail "$name: Cancel left the question"
    gone "$pid" && fail "$name: Cancel ended the program"
    answers "$pid" || fail "$name: the window does not answer after Cancel"
    if ! file_command_asks "$pid" x; then
      fail "$name: File > Exit did not ask a second time"
    else
      answer "$pid" alt+a
      if ! until_true $wait_bound has_named "$pid" "Save As"; then
        fail "$name: Save As in the question opened no Save As dialog"
      else
        type_into_dialog "$pid" "Save As" "$folder/saved.$ext" ||
          fail "$name: the Save As dialog did not take the name typed"
        ended_well "$pid" || fail "$name: still running after Save As in the question"
        holds_zoom "$folder/saved.$ext" || fail "$name: saved.$ext does not hold the zoomed view"
      fi
    fi
    list_untouched "$folder" "exit.$ext"
  fi
  stop "$pid"

  # 2. File > Exit: Discard.
  if ! start_and_zoom_while_gone "$program" "$folder" "discard.$ext" "$signature"; then
    fail "$name discard.$ext showed no window"
  elif ! file_command_asks "$pid" x; then
    fail "$name: File > Exit did not ask about discard.$ext"
  else
    answer "$pid" alt+d
    ended_well "$pid" || fail "$name: still running after Discard"
    list_untouched "$folder" "discard.$ext"
    said_lost "$folder/out.txt" "$folder/discard.$ext" &&
      fail "$name: the changes discarded were said lost on the console"
  fi
  stop "$pid"

  # 3. File > Close: Cancel; then SIGTERM.
  if ! start_and_zoom_while_gone "$program" "$folder" "term.$ext" "$signature"; then
    fail "$name term.$ext showed no window"
  else
    if ! file_command_asks "$pid" c; then
      fail "$name: File > Close did not ask about term.$ext"
    else
      answer "$pid" Escape
      until_true $wait_bound lacks_named "$pid" "$question" || fail "$name: Cancel left the question"
      has_document_window "$pid" ||
        fail "$name: Cancel in the question of File > Close closed the window"
      answers "$pid" || fail "$name: the window does not answer after Cancel"
    fi
    kill -TERM "$pid"
    ended_well "$pid" || fail "$name: still running after SIGTERM"
    said_lost "$folder/out.txt" "$folder/term.$ext" ||
      fail "$name: SIGTERM did not say on the console that the changes to term.$ext were lost"
    [ "$(grep -c "were not saved" "$folder/out.txt")" -eq 1 ] ||
      fail "$name: not one console line for the one list"
    list_untouched "$folder" "term.$ext"
  fi
  stop "$pid"

  # 4. SIGTERM while the question of File > Exit is open: it is cancelled
  # and the program ends as at SIGTERM.
  if ! start_and_zoom_while_gone "$program" "$folder" "asked.$ext" "$signature"; then
    fail "$name asked.$ext showed no window"
  else
    file_command_asks "$pid" x || fail "$name: File > Exit did not ask about asked.$ext"
    kill -TERM "$pid"
    ended_well "$pid" || fail "$name: still running after SIGTERM under the question"
    said_lost "$folder/out.txt" "$folder/asked.$ext" ||
      fail "$name: SIGTERM under the question did not say the changes to asked.$ext were lost"
    list_untouched "$folder" "asked.$ext"
  fi
  stop "$pid"
}

run_case "$korplot" soc '#KORPLOT'
run_case "$korlobe" dop '#KORGROTS'

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do echo "== $log"; cat "$log"; done
  exit 1
fi
echo "passed"
