#!/usr/bin/env bash
# KORLOBE takes keys again once the wait window of a zoom's recomputation
# has closed, as a user presses them (run under xvfb-run -a; real keys
# through xdotool; the test gives the focus only at the start of a case):
# - five + bring the wait window up; when it has gone, the main window
#   holds the keyboard: Alt+F opens the File menu and Escape closes it;
# - five + with Alt pressed before the wait window comes up and released
#   (after an F) while it holds the keyboard: when it has gone, Alt+F
#   opens the File menu and X (Exit) ends the program with code 0;
# - the File menu open (Alt+F), or closed by Escape with the menu bar
#   still in its Alt navigation, as the file check's reload of the changed
#   emitter file brings the wait window up: when it has gone, Ctrl+D opens
#   Characteristics (the plot has the keyboard, not the menu bar);
# - the focus given to the main window while the wait window of a zoom
#   holds the keyboard (as a user's click gives it): when the wait window
#   has gone, Alt+F pressed once opens the File menu.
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

# after: Alt+F, pressed once, opens pid's File menu and Escape closes it;
# after tells the failures what came before.
file_menu_by_alt_f() {
  timeout 10 xdotool key alt+f
  if ! until_true $wait_bound file_menu_shown "$pid"; then
    fail "Alt+F after $1 opened no File menu"
    show_windows "$pid"
    return
  fi
  timeout 10 xdotool key Escape
  until_true $wait_bound menu_closed "$pid" || fail "Escape did not reach the File menu (after $1)"
}

# 1. Five + and the wait window; after it no focus is given.
timeout 30 xdotool key --delay 20 plus plus plus plus plus
if ! until_true $wait_bound wait_window_holds_keys "$pid"; then
  fail "five + showed no wait window holding the keyboard"
elif ! until_true $wait_bound count_is "$pid" 1; then
  fail "the wait window stayed"
elif ! until_true 60 holds_focus "$main"; then
  fail "the main window did not take the keyboard back after the wait window"
else
  file_menu_by_alt_f "the wait window"
fi

# 2. The user in the menus as the file check's reload brings the wait
# window up.
wait_window_shown() { [ -n "$(wait_window "$1")" ]; }
characteristics_open() { has_named "$1" Characteristics; }
characteristics_closed() { lacks_named "$1" Characteristics; }
for how in "File menu open" "File menu closed by Escape"; do
  timeout 10 xdotool key Escape
  holds_focus "$main" || focus "$main"
  timeout 10 xdotool key alt+f
  if ! until_true $wait_bound file_menu_shown "$pid"; then
    fail "$how: Alt+F opened no File menu"
    continue
  fi
  if [ "$how" = "File menu closed by Escape" ]; then
    timeout 10 xdotool key Escape
    until_true $wait_bound menu_closed "$pid" || fail "$how: Escape did not reach the File menu"
  fi
  after_the_clock_passes "$dir/ula.DAT"
  touch "$dir/ula.DAT"
  if ! until_true $wait_bound wait_window_shown "$pid"; then
    fail "$how: the changed emitter file brought no wait window up"
  elif ! until_true $wait_bound count_is "$pid" 1; then
    fail "$how: the wait window stayed"
  elif ! until_true 60 holds_focus "$main"; then
    fail "$how: the main window did not take the keyboard back after the wait window"
  else
    # Pressed again while no wait window shows: the plot's keys, once they
    # reach it, open the dialog.
    for ((attempt = 0; attempt < 5; attempt++)); do
      until_true $wait_bound count_is "$pid" 1 || break
      timeout 10 xdotool key ctrl+d
      until_true 20 characteristics_open "$pid" && break
    done
    if ! characteristics_open "$pid"; then
      fail "$how as the wait window came up: Ctrl+D after it opened no Characteristics"
      show_windows "$pid"
    else
      keys_to "$(windows_named "$pid" Characteristics | head -1)" Escape
      until_true $wait_bound characteristics_closed "$pid" || fail "$how: Escape did not close Characteristics"
    fi
  fi
done

# 3. The focus given to the main window while the wait window holds the
# keyboard. The toolkit passes it on to the wait window, the X server keeps
# it on the main window, and when the wait window closes no focus event
# comes: the main window has the keys without being the active one. A zoom
# whose computation ended before the focus came is followed by another.
focused_during_wait=no
for ((attempt = 0; attempt < 5; attempt++)); do
  timeout 10 xdotool key Escape
  until_true $wait_bound count_is "$pid" 1 || break
  holds_focus "$main" || focus "$main"
  timeout 30 xdotool key --delay 20 plus plus plus plus plus
  until_true $wait_bound wait_window_holds_keys "$pid" || continue
  timeout 10 xdotool windowfocus --sync "$main"
  if wait_window_shown "$pid"; then
    focused_during_wait=yes
    break
  fi
done
if [ "$focused_during_wait" = no ]; then
  fail "no zoom showed a wait window long enough to give the main window the focus"
elif ! until_true $wait_bound count_is "$pid" 1; then
  fail "the wait window stayed (focus given meanwhile)"
elif ! until_true 60 holds_focus "$main"; then
  fail "the main window did not hold the keyboard after the focus given during the wait"
else
  # Pressed once: the keyboard is the main window's, no wait is left.
  file_menu_by_alt_f "the focus given during the wait"
fi

# 4. Alt goes down in the main window, the wait window takes the keyboard,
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
