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

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool stat cmp

dir=$(fresh_folder "$dir")

dialog_count_is() { [ "$(windows_named "$1" "Save As" | wc -l)" -eq "$2" ]; }
not_menu_open() { ! menu_open "$1"; }
is_regular() { [ -f "$1" ] && [ ! -L "$1" ]; }
saved() { [ "$(stat -c '%i %y' "$1" 2>/dev/null)" != "$2" ]; }

# Opens File > Save As in the main window of pid and waits for the dialog.
open_save_as() {
  local attempt
  for ((attempt = 0; attempt < 5; attempt++)); do
    open_file_menu "$1" || return 1
    timeout 10 xdotool key a
    # The menu closes once the key is taken; the dialog comes after.
    if until_true 10 not_menu_open "$1"; then
      until_true $wait_bound dialog_count_is "$1" 1 && return 0
    fi
    timeout 10 xdotool key Escape Escape
    until_true $wait_bound count_is "$1" 1
  done
  show_windows "$1"
  return 1
}
# Answers Yes to the question whether to replace a file.
confirm_replace() {
  until_true $wait_bound dialog_count_is "$1" 2 || return 1
  keys_to "$(windows_named "$1" "Save As" | tail -1)" alt+y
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
    type_into_dialog "$pid" "Save As" "$root/linked/big.$ext" || fail "$name: typing into Save As failed"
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
    type_into_dialog "$pid" "Save As" copy || fail "$name: typing into Save As failed"
    if ! until_true $wait_bound is_regular "$folder/copy.$ext"; then
      fail "$name: Save As of the bare name copy wrote no copy.$ext in the list's folder"
      [ -e "$root/cwd/copy.$ext" ] && fail "$name: Save As wrote copy.$ext in the program's folder"
    fi
    # The window takes its new name after the file is written.
    if ! until_true $wait_bound title_ends_with "$pid" "[copy.$ext]"; then
      title=$(xdotool getwindowname "$(document_window "$pid")")
      fail "$name: after Save As the window is named '$title', not after copy.$ext"
    fi
    if ! open_save_as "$pid"; then
      fail "$name copy.$ext: File > Save As showed no dialog"
    else
      type_into_dialog "$pid" "Save As" "$root/missing/x.$ext" || fail "$name: typing into Save As failed"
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
      after_the_clock_passes "$folder/copy.$ext"
      # Pressed again when a wait window took the key.
      local attempt wrote=no
      for ((attempt = 0; attempt < 4; attempt++)); do
        keys_to "$(document_window "$pid")" ctrl+s
        until_true 30 saved "$folder/copy.$ext" "$written" && wrote=yes && break
      done
      [ "$wrote" = yes ] || fail "$name: Ctrl+S after a failed Save As did not write copy.$ext"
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
