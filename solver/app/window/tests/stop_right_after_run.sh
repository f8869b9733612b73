#!/usr/bin/env bash
# Stop right after Run: F5 and Alt+F5 sent by one xdotool call with no delay
# between the keys stop the run that F5 started, twenty times in a row (a
# fresh program each time). The run's time report ("/Time") is the proof:
# its step is stopped by the user (or was never begun), never finished, and
# the signal file holds fewer time-step lines than the whole step has. Real
# key presses through xdotool under xvfb-run; needs both (a missing tool
# skips). Either solver program.
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
harness="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh")"
source "$harness"
skip_without xdotool
rm -rf "$work" && mkdir -p "$work"

# A run of some seconds when nothing stops it.
printf '%s\n' "$(example_for 300 '/^FIELDS$/d;/^TOPOLOGY$/d')" > "$work/line.tpl"
mkdir -p "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
# kor_vxh names its report by its own mode.
mode=X
[ "$(basename "$solver")" = kor_vxh ] && mode=H
report="line.timing_${mode}_linux64.txt"

# Under one virtual display: each round starts the program on line.tpl,
# sends the two keys, waits for the report (written when the run ends) and
# ends the program; a round whose run is not stopped ends the rounds.
# rounds.txt: one line per round, "stopped", "not stopped" or "no report".
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  timeout 1800 "$xvfb_run" -s "-screen 0 1280x1024x24" bash -c '
    source "$1"
    solver="$2" report="$3"
    for round in $(seq 20); do
      rm -f "$report" straight_line.t
      "$solver" /Time line.tpl > console.txt 2> errors.txt &
      pid=$!
      until_true $wait_bound has_window_titled_with "$pid" line.tpl
      main="$(window_titled_with "$pid" line.tpl)"
      focus "$main" && xdotool key --delay 0 F5 alt+F5
      until_true $wait_bound has_content "$report"
      if [ ! -s "$report" ]; then
        echo "no report" >> rounds.txt
      elif grep -q "(finished)" "$report"; then
        echo "not stopped" >> rounds.txt
      else
        echo "stopped" >> rounds.txt
        cp "$report" "report_$round.txt"
        [ -f straight_line.t ] && cp straight_line.t "signal_$round.t"
      fi
      kill "$pid" 2> /dev/null || true
      wait "$pid" || true
      [ "$(tail -1 rounds.txt)" = stopped ] || break
    done
  ' run "$harness" "$solver" "$report") || true

failed=0
rounds="$(grep -c "" "$work/rounds.txt" 2> /dev/null || echo 0)"
if [ "$(grep -c "^stopped$" "$work/rounds.txt" 2> /dev/null || true)" != 20 ]; then
  echo "a run went on after Stop (rounds: $rounds)"
  cat "$work/rounds.txt" 2> /dev/null || true
  cat "$work/errors.txt" 2> /dev/null || true
  exit 1
fi
for round in $(seq 20); do
  file="$work/report_$round.txt"
  # A step that began says it was stopped; one stopped before it began is not run.
  if ! grep -q " STEP 1  (\(stopped by user\|not run\))" "$file"; then
    echo "round $round: the report shows no stopped step"
    cat "$file"
    failed=1
    continue
  fi
  # A step that began: fewer time steps done, and fewer lines in the
  # signal file, than the step has (one never begun has a total of 0).
  line="$(grep " Time steps: " "$file" || true)"
  read -r done total < <(sed 's/.*Time steps: \([0-9]*\) of \([0-9]*\) done.*/\1 \2/' <<< "$line")
  if [ -z "$line" ] || [ -z "$total" ]; then
    echo "round $round: the report has no time steps"
    failed=1
  elif [ "$total" -gt 0 ]; then
    lines=0
    [ -f "$work/signal_$round.t" ] && lines="$(grep -c "^ " "$work/signal_$round.t" || true)"
    if [ "$done" -ge "$total" ] || [ "$lines" -ge "$total" ]; then
      echo "round $round: $done of $total time steps done, $lines lines in the signal file"
      failed=1
    fi
  fi
done
[ "$failed" = 0 ] && echo "20 runs stopped right after Run"
exit "$failed"
