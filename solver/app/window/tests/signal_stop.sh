#!/usr/bin/env bash
# SIGTERM to the window program: a batch run stops as it does
# without a display ("STOPPED at step 1 of 1", the RESULT line of code 3,
# exit code 3); an interactive window that calculates stops its run, keeps
# the lines written and ends. Needs xvfb-run and xdotool (a missing tool
# skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/window_program_setup.sh"

# A run of many seconds: the example's line with a longer time, no field frames.
long_task="$(example_for 3000 '/^FIELDS$/d;/^TOPOLOGY$/d')"

# One case under its own virtual display: starts the solver with its
# arguments, waits until the window is shown and the run has written signal
# lines (F5 first when the case is interactive), sends the signal, waits for
# the end. state.txt: "signalled" once the signal was sent.
run_case() {
  local name="$1" signal="$2" keys="$3"
  shift 3
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$long_task" > "$dir/line.tpl"
  local rc=0
  (cd "$dir" && LSAN_OPTIONS="suppressions=$work/lsan.supp" XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 120 xvfb-run -a bash -c '
      solver="$1" signal="$2" keys="$3"
      shift 3
      "$solver" "$@" > console.txt 2> errors.txt &
      pid=$!
      main="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "line" | head -1)"
      if [ -n "$keys" ]; then
        xdotool windowfocus --sync "$main" || true
        xdotool key "$keys"
      fi
      # The run has written signal lines: a data line begins with a blank.
      for _ in $(seq 300); do
        grep -q "^ " straight_line.t 2> /dev/null && break
        sleep 0.1
      done
      if grep -q "^ " straight_line.t 2> /dev/null && kill -0 "$pid" 2> /dev/null; then
        kill -"$signal" "$pid"
        echo signalled > state.txt
      fi
      code=0
      wait "$pid" || code=$?
      echo "$code" > code.txt
    ' run "$solver" "$signal" "$keys" "$@") || rc=$?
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
  if ! grep -q "^ " "$dir/straight_line.t"; then
    echo "$name: the signal file lost its lines"
    return 1
  fi
  echo "$name: stopped, exit code 3, the signal file kept"
}

# The console lines of a batch run: the same as without a display.
check_stopped_lines() {
  local name="$1" console="$work/$1/console.txt"
  if ! grep -q "STOPPED at step 1 of 1$" "$console" ||
    ! grep -q "RESULT 3: STOPPED - calculation is not finished$" "$console"; then
    echo "$name: the console lines of a stop are missing"
    cat "$console"
    return 1
  fi
}

failed=0
run_case batch_term TERM "" /Arb line.tpl && check_stopped_lines batch_term || failed=1
# SIGINT is ignored by a background job of a script: SIGTERM here as well.
run_case autorun_term TERM "" /Ar line.tpl && check_stopped_lines autorun_term || failed=1
run_case interactive_term TERM F5 line.tpl || failed=1
exit "$failed"
