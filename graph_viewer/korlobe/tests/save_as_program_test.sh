#!/usr/bin/env bash
# Save As and the names the viewers pick, in KORPLOT and KORLOBE as a user
# runs them, on an X server (run under xvfb-run -a), with real key presses
# through xdotool:
# - a data file opened beside an existing list gets its list at the spare
#   name; a link planted there is replaced and the file it named stays;
# - Save As onto the list itself through a linked folder keeps a list that
#   did not load whole;
# - the Save As dialog opens in the list's folder (a bare name lands
#   there, not in the program's folder);
# - a Save As into a folder that does not exist leaves the window on its
#   old file, and the next Ctrl+S writes that file.
# Every wait is for a state (a window shown or gone, a file written); its
# bound only ends a test that failed.
# Usage: save_as_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/program_test_harness.sh"
skip_unless_ready xdotool stat cmp

dir=$(fresh_folder "$dir")

wait_bound=60

# The visible windows of pid named exactly name.
windows_named() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$2" ] && echo "$window"
  done
}
count_is() { [ "$(visible_count "$1")" -eq "$2" ]; }
# The main window of pid opens its File menu and closes it again: its loop
# has run past what came before.
answers() {
  local before window
  before=$(visible_count "$1")
  window=$(document_window "$1")
  [ -n "$window" ] || return 1
  timeout 10 xdotool windowfocus --sync "$window" key alt+f || return 1
  until_true $wait_bound more_windows_than "$1" "$before" || return 1
  # The second Escape takes the menu bar out of its keyboard mode.
  timeout 10 xdotool key Escape
  until_true $wait_bound count_is "$1" "$before" && timeout 10 xdotool key Escape
}
# The File menu is open: a window named after the program, and no other.
menu_open() {
  count_is "$1" 2 && [ -n "$(windows_named "$1" "$(basename "$(readlink /proc/"$1"/exe)")")" ]
}
has_document_window() { [ -n "$(document_window "$1")" ]; }
title_is() { [ "$(xdotool getwindowname "$(document_window "$1")" 2>/dev/null)" = "$2" ]; }
dialog_count_is() { [ "$(windows_named "$1" "Save As" | wc -l)" -eq "$2" ]; }
is_regular() { [ -f "$1" ] && [ ! -L "$1" ]; }
saved() { [ "$(stat -c '%i %y' "$1" 2>/dev/null)" != "$2" ]; }

# Opens File > Save As in the main window of pid and waits for the dialog.
# A key lost while a wait window held the focus is pressed again.
open_save_as() {
  local window attempt
  for ((attempt = 0; attempt < wait_bound / 5; attempt++)); do
    # Not while a wait window is up: it takes the focus.
    until_true 5 count_is "$1" 1 || continue
    window=$(document_window "$1")
    [ -n "$window" ] && timeout 10 xdotool windowfocus --sync "$window" || continue
    # An Alt pressed while the first reload's wait held the keyboard can
    # leave the menu bar waiting for its release: Alt alone, then F, opens
    # the menu then.
    if ((attempt % 2 == 0)); then
      timeout 10 xdotool key alt+f
    else
      timeout 10 xdotool key alt && timeout 10 xdotool key f
    fi
    if until_true 5 menu_open "$1"; then
      timeout 10 xdotool key a
      until_true 5 dialog_count_is "$1" 1 && return 0
    fi
    timeout 10 xdotool key Escape Escape
  done
  echo "windows of $1:"
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    echo "  $(xdotool getwindowname "$window" 2>/dev/null)"
  done
  return 1
}
# Types name into the open Save As dialog of pid and presses Enter.
type_into_dialog() {
  local window
  window=$(windows_named "$1" "Save As" | head -1)
  [ -n "$window" ] || return 1
  timeout 10 xdotool windowfocus --sync "$window" key ctrl+a &&
    timeout 10 xdotool type --delay 10 "$2" && timeout 10 xdotool key Return
}
# Answers Yes to the question whether to replace a file.
confirm_replace() {
  until_true $wait_bound dialog_count_is "$1" 2 || return 1
  local window
  window=$(windows_named "$1" "Save As" | tail -1)
  timeout 10 xdotool windowfocus --sync "$window" key alt+y
}

# run_case program list-extension spare-extension data-extension signature
run_case() {
  local program=$1 ext=$2 spare=$3 data=$4 signature=$5 name pid folder i
  name=$(basename "$program")
  local root="$dir/$name"
  mkdir -p "$root/spare" "$root/real" "$root/cwd"

  # 1. The spare name with a planted link.
  folder="$root/spare"
  echo x >"$folder/wg.$ext"
  echo x >"$folder/wg.$data"
  echo "the user's text" >"$folder/victim.txt"
  ln -s victim.txt "$folder/wg.$spare"
  start "$program" "$folder" "wg.$data"
  pid=${pids[-1]}
  if ! until_true $wait_bound is_regular "$folder/wg.$spare"; then
    fail "$name: the link at wg.$spare was not replaced by a list"
  fi
  until_true $wait_bound has_document_window "$pid" || fail "$name wg.$data showed no window"
  [ "$(cat "$folder/victim.txt")" = "the user's text" ] ||
    fail "$name: victim.txt, named by the link at wg.$spare, was changed"
  head -c ${#signature} "$folder/wg.$spare" | grep -qx -- "$signature" ||
    fail "$name: wg.$spare holds no list"
  stop "$pid"

  # 2. The list itself, which did not load whole, through a linked folder.
  folder="$root/real"
  {
    printf '%s\r\n' "$signature"
    for ((i = 0; i < 100001; i++)); do printf 'missing.%s M 1 1 1 1 1\r\n' "$data"; done
  } >"$folder/big.$ext"
  cp "$folder/big.$ext" "$root/big.copy"
  ln -s real "$root/linked"
  start "$program" "$root/cwd" "$folder/big.$ext"
  pid=${pids[-1]}
  if ! until_true $wait_bound has_document_window "$pid"; then
    fail "$name big.$ext showed no window"
  elif ! open_save_as "$pid"; then
    fail "$name big.$ext: File > Save As showed no dialog"
  else
    type_into_dialog "$pid" "$root/linked/big.$ext" || fail "$name: typing into Save As failed"
    confirm_replace "$pid" || fail "$name: no question whether to replace linked/big.$ext"
    until_true $wait_bound dialog_count_is "$pid" 0 || fail "$name: the Save As dialog stayed"
    answers "$pid" || fail "$name: the window does not answer after Save As"
    cmp -s "$folder/big.$ext" "$root/big.copy" ||
      fail "$name: Save As through the linked folder rewrote big.$ext, which did not load whole"
    case "$(xdotool getwindowname "$(document_window "$pid")")" in
      *"[big.$ext]") ;;
      *) fail "$name: the window no longer names big.$ext" ;;
    esac
  fi
  stop "$pid"

  # 3. A bare name goes to the list's folder; a missing folder keeps the
  # window on its file.
  printf '%s\r\nmissing.%s M 1 1 1 1 1\r\n' "$signature" "$data" >"$folder/good.$ext"
  start "$program" "$root/cwd" "$folder/good.$ext"
  pid=${pids[-1]}
  local title
  if ! until_true $wait_bound has_document_window "$pid"; then
    fail "$name good.$ext showed no window"
  elif ! open_save_as "$pid"; then
    fail "$name good.$ext: File > Save As showed no dialog"
  else
    type_into_dialog "$pid" copy || fail "$name: typing into Save As failed"
    if ! until_true $wait_bound is_regular "$folder/copy.$ext"; then
      fail "$name: Save As of the bare name copy wrote no copy.$ext in the list's folder"
      [ -e "$root/cwd/copy.$ext" ] && fail "$name: Save As wrote copy.$ext in the program's folder"
    fi
    title=$(xdotool getwindowname "$(document_window "$pid")")
    case "$title" in
      *"[copy.$ext]") ;;
      *) fail "$name: after Save As the window is named '$title', not after copy.$ext" ;;
    esac
    if ! open_save_as "$pid"; then
      fail "$name copy.$ext: File > Save As showed no dialog"
    else
      type_into_dialog "$pid" "$root/missing/x.$ext" || fail "$name: typing into Save As failed"
      until_true $wait_bound dialog_count_is "$pid" 0 || fail "$name: the Save As dialog stayed"
      answers "$pid" || fail "$name: the window does not answer after Save As"
      title=$(xdotool getwindowname "$(document_window "$pid")")
      case "$title" in
        *"[copy.$ext]") ;;
        *) fail "$name: after a failed Save As the window is named '$title'" ;;
      esac
      # The next save writes the old file.
      local written
      written=$(stat -c '%i %y' "$folder/copy.$ext")
      sleep 0.1
      timeout 10 xdotool windowfocus --sync "$(document_window "$pid")" key ctrl+s
      until_true $wait_bound saved "$folder/copy.$ext" "$written" ||
        fail "$name: Ctrl+S after a failed Save As did not write copy.$ext"
    fi
  fi
  stop "$pid"
}

run_case "$korplot" soc '$OC' s '#KORPLOT'
run_case "$korlobe" dop '$op' DAT '#KORGROTS'

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/*/out.txt; do echo "== $log"; cat "$log"; done
  exit 1
fi
echo "passed"
