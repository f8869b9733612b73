#!/usr/bin/env bash
# KORLOBE takes keys again once the wait window of a zoom's recomputation
# has closed, as a user presses them (run under xvfb-run -a; real keys
# through xdotool; the test gives the focus only at the start of a case):
# - five + bring the wait window up; when it has gone, the main window
#   holds the keyboard: Alt+F opens the File menu and Escape closes it;
# - five + with Alt pressed before the wait window comes up and released
#   (after an F) while it holds the keyboard: when it has gone, Alt+F
#   opens the File menu and X (Exit) ends the program with code 0.
# There is no window manager to hand the keyboard back. Every wait is for a
# state; its bound only ends a test that failed.
# Usage: keys_after_wait_window_program_test.sh KORLOBE scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")
# The three computations take minutes on a loaded machine.
wait_bound=600

# Emitters enough that the recomputation after a zoom shows its wait
# window for a while on a fast machine too.
emitters=500
{
  printf 'Frequence = 1 Ghz;\r\nN = %d;\r\n1.\r\n' "$emitters"
  for ((i = 1; i <= emitters; i++)); do
    printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
  done
} >"$dir/ula.DAT"

wait_window() { window_titled_with "$1" "PLEASE WAIT"; }
wait_window_holds_keys() { holds_focus "$(wait_window "$1")"; }
file_menu_shown() { menu_open "$1"; }
menu_closed() { count_is "$1" 1; }

start "$korlobe" "$dir" ula.DAT
pid=${pids[-1]}
if ! until_true $wait_bound has_document_window "$pid" ||
  ! until_true $wait_bound count_is "$pid" 1; then
  fail "KORLOBE showed no window for its pattern"
  fail_with_logs "$dir/out.txt"
fi
main=$(document_window "$pid")
focus "$main" || fail "the main window did not take the keyboard at the start"

# 1. Five + and the wait window; after it no focus is given.
timeout 30 xdotool key --delay 20 plus plus plus plus plus
if ! until_true $wait_bound wait_window_holds_keys "$pid"; then
  fail "five + showed no wait window holding the keyboard"
elif ! until_true $wait_bound count_is "$pid" 1; then
  fail "the wait window stayed"
elif ! until_true 60 holds_focus "$main"; then
  fail "the main window did not take the keyboard back after the wait window"
else
  timeout 10 xdotool key alt+f
  if ! until_true $wait_bound file_menu_shown "$pid"; then
    fail "Alt+F after the wait window opened no File menu"
  else
    timeout 10 xdotool key Escape
    until_true $wait_bound menu_closed "$pid" || fail "Escape did not reach the File menu"
  fi
fi

# 2. Alt goes down in the main window, the wait window takes the keyboard,
# then F and the Alt release come to it.
timeout 10 xdotool key Escape
holds_focus "$main" || focus "$main"
timeout 30 xdotool key --delay 20 plus plus plus plus plus keydown alt
if ! until_true $wait_bound wait_window_holds_keys "$pid"; then
  timeout 10 xdotool keyup alt
  fail "five + (Alt held) showed no wait window holding the keyboard"
else
  timeout 10 xdotool key f keyup alt
  if ! until_true $wait_bound count_is "$pid" 1; then
    fail "the wait window stayed (Alt held as it came up)"
  elif ! until_true 60 holds_focus "$main"; then
    fail "the main window did not take the keyboard back after an Alt held as the wait window came up"
  else
    timeout 10 xdotool key alt+f
    if ! until_true $wait_bound file_menu_shown "$pid"; then
      fail "Alt+F after an Alt held as the wait window came up opened no File menu"
    else
      timeout 10 xdotool key x
      if ! until_true $wait_bound gone "$pid"; then
        fail "X in the File menu did not end the program"
      else
        code=0
        wait "$pid" || code=$?
        [ "$code" = 0 ] || fail "File > Exit ended the program with code $code"
      fi
    fi
  fi
fi

fail_with_logs "$dir/out.txt"
echo "passed"
