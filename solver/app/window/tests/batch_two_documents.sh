#!/usr/bin/env bash
# A batch window ("/Arb") with a second document whose run waits for the
# signal file that the first run holds: File > Exit stops both runs, and the
# process prints one RESULT line, whose code is its exit code. Real key
# presses through xdotool under xvfb-run; needs both (a missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
harness="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh")"
source "$harness"
skip_without xdotool
rm -rf "$work" && mkdir -p "$work"

# Both runs would take minutes and write the same result files.
long_task="$(example_for 3000 '/^FIELDS$/d;/^TOPOLOGY$/d')"
mkdir -p "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
printf '%s\n' "$long_task" > "$work/a.tpl"
printf '%s\n' "$long_task" > "$work/b.tpl"

# a.tpl runs from the start; once it writes signal lines, b.tpl is opened
# (File > Open), which the batch mode runs at once; then File > Exit.
# code.txt: the exit code; state.txt: "opened" once b.tpl is shown.
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  timeout 900 "$xvfb_run" -s "-screen 0 1280x1024x24" bash -c '
    source "$1"
    solver="$2"
    "$solver" /Arb a.tpl > console.txt 2> errors.txt &
    pid=$!
    until_true $wait_bound has_window_titled_with "$pid" a.tpl
    main="$(window_titled_with "$pid" a.tpl)"
    # The first run has written signal lines: a data line begins with a blank.
    until_true $wait_bound holds_line straight_line.t "^ "
    keys_to "$main" ctrl+o
    until_true $wait_bound has_named "$pid" Open
    type_into_dialog "$pid" Open "$PWD/b.tpl"
    until_true $wait_bound title_holds "$main" b.tpl && echo opened > state.txt
    # The second run has begun (it prints its RESULT line either way).
    steps_twice() { [ "$(grep -c "Steps: 1$" console.txt)" -ge 2 ]; }
    until_true $wait_bound steps_twice
    menu_keys "$pid" "$main" alt+f x
    code=0
    until_true $wait_bound gone "$pid"
    wait "$pid" || code=$?
    echo "$code" > code.txt
  ' run "$harness" "$solver") || true

console="$work/console.txt"
if [ "$(cat "$work/state.txt" 2> /dev/null)" != opened ]; then
  echo "the second document was not opened"
  cat "$console" "$work/errors.txt" 2> /dev/null || true
  exit 1
fi
code="$(cat "$work/code.txt" 2> /dev/null || echo none)"
results="$(grep -c "RESULT " "$console" || true)"
if [ "$results" != 1 ]; then
  echo "$results RESULT lines from one process (exit code $code)"
  cat "$console"
  exit 1
fi
line_code="$(sed -n 's/.*RESULT \([0-9]*\):.*/\1/p' "$console")"
if [ "$code" != "$line_code" ] || [ "$code" != 3 ]; then
  echo "exit code $code, the RESULT line says $line_code (both runs were stopped: 3)"
  cat "$console"
  exit 1
fi
# Both documents ran: two "Steps:" lines, one per run.
if [ "$(grep -c "Steps: 1$" "$console" || true)" != 2 ]; then
  echo "not both documents ran"
  cat "$console"
  exit 1
fi
echo "one RESULT line, code 3, exit code 3"
