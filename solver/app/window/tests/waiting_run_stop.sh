#!/usr/bin/env bash
# Two documents of one folder write the same result files: the second run
# waits for the signal file that the first one holds. Stop (Alt+F5) or
# closing the second document's window ends that wait at once: when the
# first run lets go of the file afterwards (it is stopped too), the second
# one neither truncates nor writes it; the closed document's window goes at
# once, and a document is shown all along. File > Exit answered Yes tells
# both runs to stop before it waits for either: the first run's lines stay
# and the program ends. Real key presses and clicks through xdotool under
# xvfb-run; needs both (a missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
harness="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh")"
source "$harness"
skip_without xdotool
rm -rf "$work" && mkdir -p "$work"

# Both runs would take minutes: the first one is stopped by the script.
first_task="$(example_for 3000 '/^FIELDS$/d;/^TOPOLOGY$/d')"
second_task="$(example_for 3000 '/^FIELDS$/d;/^TOPOLOGY$/d')"

# One case under its own virtual display: a.tpl runs, b.tpl is opened
# (File > Open) and run, then stopped ("stop") or its window closed with
# the child's close button ("close", the question answered Yes); then a.tpl
# is stopped. timeline.txt: signal-file lines and main-window title, from
# the moment a.tpl is shown again to 1.5 s after its stop. With "exit" the
# program is closed by File > Exit (the question answered Yes) instead:
# exit.txt holds the signal-file lines before the exit, after it and the
# exit code.
run_case() {
  local name="$1" how="$2"
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$first_task" > "$dir/a.tpl"
  printf '%s\n' "$second_task" > "$dir/b.tpl"
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 900 "$xvfb_run" -s "-screen 0 1280x1024x24" bash -c '
      source "$1"
      solver="$2" how="$3"
      "$solver" a.tpl > console.txt 2> errors.txt &
      pid=$!
      until_true $wait_bound has_window_titled_with "$pid" a.tpl
      main="$(window_titled_with "$pid" a.tpl)"
      keys_to "$main" F5
      # The first run has written a thousand lines (the checks tell its
      # lines from a second run'"'"'s by their number).
      thousand_lines() { [ "$(grep -c "" straight_line.t 2> /dev/null)" -ge 1000 ]; }
      until_true $wait_bound thousand_lines
      keys_to "$main" ctrl+o
      until_true $wait_bound has_named "$pid" Open
      type_into_dialog "$pid" Open "$PWD/b.tpl"
      until_true $wait_bound title_holds "$main" b.tpl
      keys_to "$main" F5
      # Time for the second run to reach its wait for the signal file. Not
      # a wait for a state (the wait shows nowhere outside the window): a
      # run stopped before it waits makes the case weaker, never failing.
      sleep 0.5
      # ask_and_answer: waits for the question (titled by the program), says
      # it was open, answers Yes.
      ask_and_answer() {
        if until_true $wait_bound has_named "$pid" kor_vxx; then
          echo "asked" > asked.txt
          keys_to "$(windows_named "$pid" kor_vxx | head -1)" alt+y
        fi
      }
      if [ "$how" = exit ]; then
        before="$(grep -c "" straight_line.t)"
        menu_keys "$pid" "$main" alt+f x
        ask_and_answer
        code=0
        until_true $wait_bound gone "$pid"
        wait "$pid" || code=$?
        echo "$before $(grep -c "" straight_line.t) $code" > exit.txt
        exit 0
      fi
      if [ "$how" = stop ]; then
        keys_to "$main" alt+F5
        # Back to the first document through the Window menu'"'"'s list.
        menu_keys "$pid" "$main" alt+w 1
      else
        eval "$(xdotool getwindowgeometry --shell "$main")"
        # The maximised child window'"'"'s close button ends the menu bar.
        focus "$main"
        xdotool mousemove --window "$main" $((WIDTH - 10)) 12 click 1
        ask_and_answer
      fi
      until_true $wait_bound title_holds "$main" "[a.tpl]"
      title() { xdotool getwindowname "$main"; }
      echo "$(grep -c "" straight_line.t) $(title)" >> timeline.txt
      # The first run is stopped: it lets go of the signal file.
      keys_to "$main" alt+F5
      # What the file holds over the next 3.5 s: a rewrite would show.
      for _ in $(seq 20); do
        echo "$(grep -c "" straight_line.t) $(title)" >> timeline.txt
        sleep 0.1
      done
      sleep 1.5
      echo "$(grep -c "" straight_line.t) $(title)" >> timeline.txt
      kill "$pid"
      wait "$pid" || true
    ' run "$harness" "$solver" "$how") || true
  [ "$how" = exit ] && { check_exit "$name" "$dir"; return; }
  local timeline="$dir/timeline.txt" first last
  first="$(head -1 "$timeline" 2> /dev/null)"
  last="$(tail -1 "$timeline" 2> /dev/null)"
  if ! grep -q "\[a.tpl\]" <<< "$first"; then
    echo "$name: the first document was not shown again (${first:-no timeline})"
    cat "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  # The first run's lines stay: the second one neither truncated the file
  # nor wrote its own lines (a run of 3000 ns would have written many more).
  if [ "${last%% *}" -lt "${first%% *}" ] || [ "${last%% *}" -lt 1000 ]; then
    echo "$name: the first run's signal file was truncated or rewritten"
    cat "$timeline"
    return 1
  fi
  if grep -qv "Solvix X analyzer - \[" "$timeline"; then
    echo "$name: the main window showed no document"
    cat "$timeline"
    return 1
  fi
  if [ "$2" = close ] && [ ! -f "$dir/asked.txt" ]; then
    echo "$name: closing a calculating document asked nothing"
    return 1
  fi
  echo "$name: the first run's signal file kept (${last%% *} lines)"
}

# check_exit name folder: the exit was asked, the program ended with a
# result code and the first run's lines stayed (the second one took nothing over).
check_exit() {
  local name="$1" dir="$2" before after code
  if [ ! -f "$dir/asked.txt" ]; then
    echo "$name: File > Exit while both documents calculate asked nothing"
    cat "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  read -r before after code < "$dir/exit.txt" || { echo "$name: the program did not end"; return 1; }
  # A stopped run is the last result: code 3 (a crash would give more).
  if [ "$code" -gt 3 ]; then
    echo "$name: exit code $code after File > Exit"
    return 1
  fi
  if [ "$before" -lt 1000 ] || [ "$after" -lt "$before" ]; then
    echo "$name: the first run's signal file was truncated or rewritten ($before lines before the exit, $after after)"
    return 1
  fi
  echo "$name: the first run's signal file kept ($after lines)"
}

failed=0
run_case exit exit || failed=1
run_case stop stop || failed=1
run_case close close || failed=1
exit "$failed"
