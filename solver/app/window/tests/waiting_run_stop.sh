#!/usr/bin/env bash
# Two documents of one folder write the same result files: the second run
# waits for the signal file that the first one holds. Stop (Alt+F5) or
# closing the second document's window ends that wait at once: the first
# run's finished signal file is never truncated, the closed document's
# window goes while the first run still calculates, and a document is shown
# all along. Real key presses and clicks through xdotool under xvfb-run;
# needs both (a missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/window_program_setup.sh"

# The first run takes a few seconds, the second one three times as long.
first_task="$(example_for 800 '/^FIELDS$/d;/^TOPOLOGY$/d')"
second_task="$(example_for 2400 '/^FIELDS$/d;/^TOPOLOGY$/d')"

# One case under its own virtual display: a.tpl runs, b.tpl is opened
# (File > Open) and run, then stopped ("stop") or its window closed with
# the child's close button ("close", the question answered Yes). Writes
# timeline.txt (one line per poll: signal-file lines, main-window title).
run_case() {
  local name="$1" how="$2"
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$first_task" > "$dir/a.tpl"
  printf '%s\n' "$second_task" > "$dir/b.tpl"
  (cd "$dir" && LSAN_OPTIONS="suppressions=$work/lsan.supp" XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 400 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      solver="$1" how="$2"
      "$solver" a.tpl > console.txt 2> errors.txt &
      pid=$!
      main="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "a.tpl" | head -1)"
      sleep 0.5
      xdotool windowfocus --sync "$main" key F5
      for _ in $(seq 300); do grep -q "^ " straight_line.t 2> /dev/null && break; sleep 0.1; done
      xdotool key ctrl+o
      for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt 1 ] && break
        sleep 0.1
      done
      sleep 0.3
      xdotool type --delay 10 "$PWD/b.tpl"
      xdotool key Return
      for _ in $(seq 100); do
        xdotool getwindowname "$main" | grep -q "b.tpl" && break
        sleep 0.1
      done
      sleep 0.5
      xdotool windowfocus --sync "$main" key F5
      sleep 0.5
      # The case holds only while the first run still calculates.
      [ -f straight_line.s ] && echo "the first run had ended" > early.txt
      if [ "$how" = stop ]; then
        xdotool key alt+F5
      else
        eval "$(xdotool getwindowgeometry --shell "$main")"
        # The maximised child window'"'"'s close button ends the menu bar.
        xdotool mousemove --window "$main" $((WIDTH - 10)) 12 click 1
        for _ in $(seq 30); do
          question="$(xdotool search --onlyvisible --pid "$pid" --name "^kor_vxx\$" | head -1)"
          [ -n "$question" ] && break
          sleep 0.1
        done
        if [ -n "$question" ]; then
          echo "asked" > asked.txt
          xdotool windowfocus --sync "$question" key alt+y
        fi
      fi
      # Until the first run has written its S-matrix file (a slow build
      # takes minutes), and 2 s more.
      for i in $(seq 1500); do
        echo "$(grep -c "" straight_line.t) $(xdotool getwindowname "$main")" >> timeline.txt
        [ -f straight_line.s ] && break
        sleep 0.1
      done
      sleep 2
      echo "$(grep -c "" straight_line.t) $(xdotool getwindowname "$main")" >> timeline.txt
      kill "$pid"
      wait "$pid" || true
    ' run "$solver" "$how") || true
  local timeline="$dir/timeline.txt"
  if [ -f "$dir/early.txt" ]; then
    echo "$name: the first run ended before the second one was started"
    return 1
  fi
  if [ ! -f "$dir/straight_line.s" ]; then
    echo "$name: the first run did not finish"
    cat "$timeline" "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  local last lines
  last="$(tail -1 "$timeline")"
  lines="${last%% *}"
  # The first run's file: the head, the port lines and one line per step.
  if [ "$lines" -lt 600000 ]; then
    echo "$name: the finished signal file was truncated ($lines lines)"
    cat "$timeline"
    return 1
  fi
  if grep -qv "Solvix X analyzer - \[" "$timeline"; then
    echo "$name: the main window showed no document"
    cat "$timeline"
    return 1
  fi
  if [ "$2" = close ]; then
    # The closed document's window went while the first run calculated.
    if [ ! -f "$dir/asked.txt" ]; then
      echo "$name: closing a calculating document asked nothing"
      return 1
    fi
    local first_free
    first_free="$(grep -n "\[a.tpl\]" "$timeline" | head -1 | cut -d: -f1)"
    local finished
    finished="$(grep -c "" "$timeline")"
    if [ -z "$first_free" ] || [ "$first_free" -ge "$((finished - 1))" ]; then
      echo "$name: the closed window stayed until the first run had ended"
      cat "$timeline"
      return 1
    fi
  fi
  echo "$name: the first run's signal file kept ($lines lines)"
}

failed=0
run_case stop stop || failed=1
run_case close close || failed=1
exit "$failed"
