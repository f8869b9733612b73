#!/usr/bin/env bash
# The five window programs with a display that cannot be opened: an X
# display that no server holds (a desktop, tmux or ssh -X session that has
# ended) and WAYLAND_DISPLAY alone (windows are shown through X only). A
# batch run of either solver runs as without a display: one console line
# says the window is not shown and why, then its steps, its RESULT line and
# its files, exit code 0. A start that needs the window (a solver without a
# batch switch, each viewer) ends with one line and exit code 1, never in
# the toolkit's abort.
# Usage: unopenable_display_programs.sh kor_vxx kor_vxh KORPLOT KORLOBE Ornavux example.tpl scratch-folder
set -u
vxx=$(realpath "$1") vxh=$(realpath "$2")
viewers=("$(realpath "$3")" "$(realpath "$4")" "$(realpath "$5")")
example=$(realpath "$6")
dir=$7
rm -rf "$dir" && mkdir -p "$dir" && dir=$(realpath "$dir")
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"

# A display number whose socket and lock no server has made.
number=987
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done

# name program args...: run in a folder of its own with the display case's
# environment ($display_env); sets $code, $out and $err.
run() {
  local name=$1
  shift
  folder="$dir/$case_name/$name"
  mkdir -p "$folder"
  cp "$example" "$folder/"
  code=0
  (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_CONFIG_HOME="$folder/config" "${display_env[@]}" "$@") \
    >"$folder/out.txt" 2>"$folder/err.txt" </dev/null || code=$?
  out=$(cat "$folder/out.txt")
  err=$(cat "$folder/err.txt")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

task=$(basename "$example")
stem=${task%.tpl}
for case_name in x_display_unheld wayland_alone; do
  case $case_name in
    x_display_unheld) display_env=(DISPLAY=":$number") ;;
    wayland_alone) display_env=(WAYLAND_DISPLAY=wayland-0) ;;
  esac

  case $case_name in
    x_display_unheld) reason="cannot open display :$number" ;;
    wayland_alone) reason="DISPLAY is not set, and WAYLAND_DISPLAY alone" ;;
  esac

  # Batch runs: as without a display, after one line that says why.
  for batch in "kor_vxx /Ar" "kor_vxh /Arb"; do
    read -r program switch <<<"$batch"
    binary=$vxx
    [ "$program" = kor_vxh ] && binary=$vxh
    run "${program}_${switch#/}" "$binary" "$switch" "$task"
    what="$case_name: $program $switch"
    [ "$code" -eq 0 ] || fail "$what: exit code $code (0 expected)"
    first=$(printf '%s\n' "$out" | head -1)
    case $first in
      "[$program] The window is not shown: $reason"*"; the run goes on without it") ;;
      *) fail "$what: the first line is '$first'" ;;
    esac
    [ "$(printf '%s\n' "$out" | grep -c "window is not shown")" -eq 1 ] ||
      fail "$what: not one line about the window"
    printf '%s\n' "$out" | grep -q "^\[$program\] Step 1 of 1: done$" || fail "$what: no step done"
    [ "$(printf '%s\n' "$out" | tail -1)" = "[$program] RESULT 0: OK - all steps are calculated" ] ||
      fail "$what: the last line is not the RESULT line of a whole run"
    [ -s "$folder/$stem.s" ] || fail "$what: no S-matrix file $stem.s"
    [ -z "$err" ] || fail "$what: standard error has '$err'"
  done

  # Starts that need the window: one line, exit code 1.
  starts=("$vxx" "$vxh" "${viewers[@]}")
  for binary in "${starts[@]}"; do
    name=$(basename "$binary")
    file=$task
    run "window_$name" "$binary" "$file"
    what="$case_name: $name $file"
    [ "$code" -eq 1 ] || fail "$what: exit code $code (1 expected)"
    [ "$(lines "$err")" -eq 1 ] || fail "$what: standard error has $(lines "$err") lines"
    case $err in
      "$name: "*"window cannot be shown: "*"$reason"*) ;;
      *) fail "$what: the line is '$err'" ;;
    esac
    [ -z "$out" ] || fail "$what: standard output has '$out'"
  done
done

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/*/*.txt; do
    [ -s "$log" ] && echo "== $log" && cat "$log"
  done
  exit 1
fi
echo "passed"
