#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT to the window program: a batch run stops as it
# does without a display ("STOPPED at step 1 of 1", one RESULT line of code
# 3, exit code 3), also when the signal comes at the start (before the
# window is up), twice 0.1 s apart, or twice within a moment from two
# senders (a wrapper passing on the stop of its group: one request, the run
# writes its time report, and one that cannot answer is ended by the stall
# watch, not at once); an interactive window that calculates stops its
# run, keeps the lines written and ends. Needs xvfb-run and xdotool (a
# missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
harness="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh")"
source "$harness"
skip_without xdotool
rm -rf "$work" && mkdir -p "$work"

# A run of many seconds: the example's line with a longer time, no field frames.
long_task="$(example_for 3000 '/^FIELDS$/d;/^TOPOLOGY$/d')"

# One case under its own virtual display: starts the solver with its
# arguments (with the signal's default action: a background job of a
# script ignores SIGINT otherwise), waits until the window is shown and the
# run has written signal lines (F5 first when the case is interactive),
# sends the signal count times 0.1 s apart (count "pair": twice, the
# second from a process of its own once the first is taken), waits for
# the end. With
# keys "start" the signals go as soon as the program has printed its
# "File:" line, before the window is up. state.txt: "signalled" once sent.
run_case() {
  local name="$1" signal="$2" keys="$3" count="$4"
  shift 4
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$long_task" > "$dir/line.tpl"
  local rc=0
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 900 "$xvfb_run" bash -c '
      source "$1"
      solver="$2" signal="$3" keys="$4" count="$5"
      shift 5
      send() {
        if [ "$count" = pair ]; then
          # Two of one signal that both wait are one for the kernel.
          kill -"$signal" "$pid"
          until_true 10 signal_taken "$pid" "$(kill -l "$signal")"
          env kill -"$signal" "$pid"
        else
          for ((i = 0; i < count; i++)); do
            [ "$i" -eq 0 ] || sleep 0.1
            kill -"$signal" "$pid"
          done
        fi
        echo signalled > state.txt
      }
      env --default-signal="$signal" "$solver" "$@" > console.txt 2> errors.txt &
      pid=$!
      if [ "$keys" = start ]; then
        # Polled often: the signal must come before the window is up.
        end=$((SECONDS + wait_bound))
        until holds_line console.txt "File: " || [ "$SECONDS" -ge "$end" ]; do sleep 0.01; done
        holds_line console.txt "File: " && send
        code=0
        wait "$pid" || code=$?
        echo "$code" > code.txt
        exit 0
      fi
      until_true $wait_bound has_window_titled_with "$pid" line
      main="$(window_titled_with "$pid" line)"
      [ -z "$keys" ] || keys_to "$main" "$keys"
      # The run has written signal lines: a data line begins with a blank.
      until_true $wait_bound holds_line straight_line.t "^ "
      if grep -q "^ " straight_line.t 2> /dev/null && kill -0 "$pid" 2> /dev/null; then
        send
      fi
      code=0
      wait "$pid" || code=$?
      echo "$code" > code.txt
    ' run "$harness" "$solver" "$signal" "$keys" "$count" "$@") || rc=$?
  if [ "$(cat "$dir/state.txt" 2> /dev/null)" != signalled ]; then
    echo "$name: the run wrote no signal lines before it ended"
    cat "$dir/console.txt" "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  local code
  code="$(cat "$dir/code.txt" 2> /dev/null || echo "none (rc $rc)")"
  if [ "$code" != 3 ]; then
    echo "$name: exit code $code, expected 3"
    cat "$dir/console.txt" "$dir/errors.txt"
    return 1
  fi
  if [ "$keys" != start ] && ! grep -q "^ " "$dir/straight_line.t"; then
    echo "$name: the signal file lost its lines"
    return 1
  fi
  echo "$name: stopped, exit code 3, the signal file kept"
}

# The console lines of a batch run: the same as without a display, with
# exactly one RESULT line. A signal at the start may come before the step.
check_stopped_lines() {
  local name="$1" console="$work/$1/console.txt"
  if ! grep -q "STOPPED \(at\|before\) step 1 of 1$" "$console" ||
    ! grep -q "RESULT 3: STOPPED - calculation is not finished$" "$console" ||
    [ "$(grep -c "RESULT " "$console")" -ne 1 ]; then
    echo "$name: the console lines of a stop are missing or repeated"
    cat "$console"
    return 1
  fi
}

# The run's calculation-time report (/Time) was written: the run ended the
# ordinary way.
check_time_report() {
  if ! grep -q " STEP 1  (stopped by user)" "$work/$1/line.timing_X_linux64.txt" 2> /dev/null; then
    echo "$1: no time report of the stopped step"
    cat "$work/$1/console.txt"
    return 1
  fi
}

# A batch run in the window that cannot answer a stop: its signal file is a
# FIFO that nobody reads, and the step stands in a write to it. TERM from
# the shell and, once taken, from a process of its own within the moment
# are one request: the run is not ended at once but by the stall watch,
# which says so.
standing_two_senders() {
  local name=standing_two_senders dir="$work/standing_two_senders"
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$long_task" > "$dir/line.tpl"
  mkfifo "$dir/straight_line.t"
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 900 "$xvfb_run" bash -c '
      source "$1"
      # Held open for reading and writing: the open of the run does not wait,
      # and its writes fill the pipe.
      exec 3<> straight_line.t
      env --default-signal=TERM "$2" /Ar line.tpl > console.txt 2> errors.txt &
      pid=$!
      stands() { grep -q "^1 " /proc/"$pid"/task/*/syscall 2> /dev/null; }
      until_true $wait_bound stands
      if stands; then
        kill -TERM "$pid"
        until_true 10 signal_taken "$pid" 15
        env kill -TERM "$pid"
        echo signalled > state.txt
      fi
      code=0
      wait "$pid" || code=$?
      echo "$code" > code.txt
    ' run "$harness" "$solver") || true
  if [ "$(cat "$dir/state.txt" 2> /dev/null)" != signalled ]; then
    echo "$name: the run did not stand in a write of its signal file"
    cat "$dir/console.txt" "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  if [ "$(cat "$dir/code.txt" 2> /dev/null)" != 3 ] ||
    ! grep -q "STOPPED: the run did not answer the stop for 5 s and was ended$" "$dir/console.txt" ||
    [ "$(grep -c "RESULT 3: STOPPED" "$dir/console.txt")" -ne 1 ]; then
    echo "$name: not ended by the stall watch with code 3 (exit code $(cat "$dir/code.txt"))"
    cat "$dir/console.txt"
    return 1
  fi
  echo "$name: one request, ended by the stall watch"
}

failed=0
run_case batch_term TERM "" 1 /Arb line.tpl && check_stopped_lines batch_term || failed=1
run_case autorun_term TERM "" 1 /Ar line.tpl && check_stopped_lines autorun_term || failed=1
# A closed terminal or SSH session.
run_case batch_hup HUP "" 1 /Arb line.tpl && check_stopped_lines batch_hup || failed=1
run_case autorun_int INT "" 1 /Ar line.tpl && check_stopped_lines autorun_int || failed=1
run_case batch_term_twice TERM "" 2 /Arb line.tpl && check_stopped_lines batch_term_twice ||
  failed=1
run_case batch_term_two_senders TERM "" pair /Ar /Time line.tpl &&
  check_stopped_lines batch_term_two_senders && check_time_report batch_term_two_senders ||
  failed=1
standing_two_senders || failed=1
run_case batch_term_at_start TERM start 1 /Arb line.tpl &&
  check_stopped_lines batch_term_at_start || failed=1
run_case batch_hup_at_start HUP start 1 /Ar line.tpl &&
  check_stopped_lines batch_hup_at_start || failed=1
run_case interactive_term TERM F5 1 line.tpl || failed=1
run_case interactive_hup HUP F5 1 line.tpl || failed=1
exit "$failed"
