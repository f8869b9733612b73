#!/usr/bin/env bash
# The end of a batch run closes the program while one of the view's dialogs
# is open: the dialog is cancelled and the program ends with the run's code,
# never with a crash. Each case opens its dialog with real key presses while
# the run calculates; the "D" case gets its dialog from a field viewer that
# cannot be started. Needs xvfb-run and xdotool (a missing tool skips).
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
harness="$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh")"
source "$harness"
skip_without xdotool
rm -rf "$work" && mkdir -p "$work"

# A run of a few seconds: the example's line with a longer time and no
# field frames (their writing is slow on a loaded disk).
long_task="$(example_for 300 '/^FIELDS$/d;/^TOPOLOGY$/d')"
# "D" needs the field frames: the example with ten times its time, so that
# the viewer's message comes up while it still calculates.
field_task="$(example_for 20 '')"

# One case in its own folder under its own virtual display: starts the
# solver with switch, sends the keys (when any) once the window is there,
# checks that a dialog opened before the run ended, waits for the end. With a
# caption the dialog must be the window of that name; without one, any second
# visible window of the program.
run_case() {
  local name="$1" switch="$2" keys="$3" task_text="$4" profile="${5:-}" caption="${6:-}"
  local dir="$work/$name"
  mkdir -p "$dir/runtime" "$dir/config/KOR Zedud"
  chmod 700 "$dir/runtime"
  printf '%s\n' "$task_text" > "$dir/line.tpl"
  [ -z "$profile" ] || printf '%s\n' "$profile" > "$dir/config/KOR Zedud/Solvixar_X.ini"
  local rc=0
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" timeout 900 "$xvfb_run" bash -c '
      source "$1"
      solver="$2" switch="$3" keys="$4" caption="$5"
      "$solver" "$switch" line.tpl > console.txt 2> errors.txt &
      pid=$!
      until_true $wait_bound has_window_titled_with "$pid" line
      main="$(window_titled_with "$pid" line)"
      if [ -n "$keys" ]; then
        # The first key opens a window (a menu, or the dialog itself); the
        # others are pressed in it.
        menu_keys "$pid" "$main" $keys
      fi
      dialogs() {
        if [ -n "$caption" ]; then
          windows_named "$pid" "$caption" | wc -l
        else
          # A second visible window of the program is the dialog.
          visible_count "$pid"
        fi
      }
      wanted=2
      [ -z "$caption" ] || wanted=1
      dialog_or_end() { [ "$(dialogs)" -ge "$wanted" ] || grep -q RESULT console.txt; }
      until_true $wait_bound dialog_or_end
      windows="$(dialogs)"
      if grep -q RESULT console.txt; then echo "ended" > state.txt
      elif [ "$windows" -ge "$wanted" ]; then echo open > state.txt
      else echo "none open ($windows)" > state.txt; fi
      wait "$pid"
    ' run "$harness" "$solver" "$switch" "$keys" "$caption") || rc=$?
  local state
  state="$(cat "$dir/state.txt" 2> /dev/null || echo none)"
  if [ "$state" != open ]; then
    echo "$name: no dialog ${caption:+\"$caption\" }was open while the run calculated ($state)"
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

# The output formats of a profile after a run that closed the format dialog:
# the program's cancel is not the user's "Set default".
formats_profile="[Solvix_H%20Config]
OutputFormatdInp=%15.3e
OutputFormatdOut=%15.9g"
formats_kept() {
  local name="$1" profile="$work/$1/config/KOR Zedud/Solvixar_X.ini"
  if ! grep -q "^OutputFormatdInp=%15.3e" "$profile" ||
    ! grep -q "^OutputFormatdOut=%15.9g" "$profile"; then
    echo "$name: the stored formats changed: $(grep OutputFormat "$profile" | tr '\n' ' ')"
    return 1
  fi
}

failed=0
run_case statistics /Arb "shift+F4" "$long_task" || failed=1
# Config > OutputDataFile: the menu opens on "T&opology", which shares its
# letter with "&OutputDataFile", so one "o" moves on to it (a second would
# come back). The dialog must be the format dialog itself.
format_keys="alt+c o Return"
format_caption="Set format for output data file"
run_case output_format /Arb "$format_keys" "$long_task" "$formats_profile" "$format_caption" &&
  formats_kept output_format || failed=1
run_case output_format_ar /Ar "$format_keys" "$long_task" "$formats_profile" "$format_caption" &&
  formats_kept output_format_ar || failed=1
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
