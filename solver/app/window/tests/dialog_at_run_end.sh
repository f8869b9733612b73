#!/usr/bin/env bash
# The end of a batch run closes the program while one of the view's dialogs
# is open: the dialog is cancelled and the program ends with the run's code,
# never with a crash. Each case opens its dialog with real key presses while
# the run calculates; the "D" case gets its dialog from a field viewer that
# cannot be started. Needs xvfb-run and xdotool (a missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
if ! command -v xdotool > /dev/null; then
  echo "xdotool is not installed: skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
# The sanitizer build: the session bus library keeps a buffer to the end.
echo "leak:libdbus-1.so" > "$work/lsan.supp"

# A run of a few seconds: the example's line with a longer time and no
# field frames (their writing is slow on a loaded disk).
long_task="$(sed 's/^TIME 0; 2;/TIME 0; 300;/;/^FIELDS$/d;/^TOPOLOGY$/d' "$example")"
grep -q "^TIME 0; 300;" <<< "$long_task" || { echo "the example has no TIME 0; 2; line"; exit 1; }
# "D" needs the field frames: the example with ten times its time, so that
# the viewer's message comes up while it still calculates.
field_task="$(sed 's/^TIME 0; 2;/TIME 0; 20;/' "$example")"
grep -q "^TIME 0; 20;" <<< "$field_task" || { echo "the example has no TIME 0; 2; line"; exit 1; }

# One case in its own folder under its own virtual display: starts the
# solver with switch, sends the keys (when any) once the window is there,
# checks that a dialog opened before the run ended, waits for the end.
run_case() {
  local name="$1" switch="$2" keys="$3" task_text="$4" profile="${5:-}"
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config/KOR Zedud"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$task_text" > "$dir/line.tpl"
  [ -z "$profile" ] || printf '%s\n' "$profile" > "$dir/config/KOR Zedud/Solvixar_X.ini"
  local rc=0
  (cd "$dir" && LSAN_OPTIONS="suppressions=$work/lsan.supp" XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 120 xvfb-run -a bash -c '
      solver="$1" switch="$2" keys="$3"
      "$solver" "$switch" line.tpl > console.txt 2> errors.txt &
      pid=$!
      main="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "line" | head -1)"
      if [ -n "$keys" ]; then
        sleep 0.5
        xdotool windowfocus --sync "$main" || true
        for key in $keys; do xdotool key "$key"; sleep 0.3; done
      fi
      # A second visible window of the program is the dialog.
      for _ in $(seq 50); do
        [ "$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | wc -l)" -ge 2 ] && break
        sleep 0.1
      done
      windows="$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | wc -l)"
      if grep -q RESULT console.txt; then echo "ended" > state.txt; else echo "$windows" > state.txt; fi
      wait "$pid"
    ' run "$solver" "$switch" "$keys") || rc=$?
  local state
  state="$(cat "$dir/state.txt" 2> /dev/null || echo none)"
  if [ "$state" = ended ] || [ "$state" = none ] || [ "$state" -lt 2 ]; then
    echo "$name: no dialog was open while the run calculated ($state)"
    cat "$dir/console.txt" "$dir/errors.txt" 2> /dev/null || true
    return 1
  fi
  if [ "$rc" -ne 0 ] || ! grep -q "RESULT 0: OK" "$dir/console.txt"; then
    echo "$name: exit code $rc"
    cat "$dir/console.txt" "$dir/errors.txt"
    return 1
  fi
  echo "$name: dialog open at the end of the run, exit code 0"
}

failed=0
run_case statistics /Arb "shift+F4" "$long_task" || failed=1
# Config: "T&opology" and "&OutputDataFile" share their letter.
run_case output_format /Arb "alt+c o o Return" "$long_task" || failed=1
run_case background /Arb "alt+c b" "$long_task" || failed=1
run_case melody /Arb "alt+o Up Return" "$long_task" || failed=1
run_case save_as /Arb "alt+f a" "$long_task" || failed=1
# "D": the field viewer cannot be started; its message (and then the choice
# of a viewer) is open when the run ends.
run_case missing_viewer /D "" "$field_task" "[Solvix_H%20Config]
ExternOrnavuxerName=/nonexistent/viewer" || failed=1
# The synchronisation that "D" switched on for its viewer is not stored as
# the user's: later interactive runs would wait for a viewer at every frame.
profile="$work/missing_viewer/config/KOR Zedud/Solvixar_X.ini"
if ! grep -q "^OutputSinchrFlagdOutField=0" "$profile"; then
  echo "missing_viewer: the profile holds $(grep OutputSinchr "$profile" || echo nothing)"
  failed=1
fi
exit "$failed"
