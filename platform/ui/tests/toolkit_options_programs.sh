#!/usr/bin/env bash
# The window toolkit's options, in every form it takes ("-display X",
# "--display=X", "-platform X", "--platform=X"), wherever they stand on the
# command line: the programs take them out before they read their own
# switches and file, and the display check and the toolkit read the same.
# - A solver batch run with -display before its switch runs in its window
#   on that display and ends with RESULT 0.
# - Each viewer opens the file named next to --platform=xcb, -platform xcb
#   or --display=X, and refuses --platform=wayland with one line.
# - A KOR_WINDOW_NOT_SHOWN left in the environment (the program's restart
#   mark) is not the program's own: the batch run shows its window.
# - "--" ends the switches and options: each solver runs a task named like
#   an option ("-display") or beginning with '-' given after it, in its
#   batch window, and a window started so opens that task.
# Usage: toolkit_options_programs.sh kor_vxx kor_vxh KORPLOT KORLOBE Ornavux example.tpl folder
set -u
vxx=$(realpath "$1") vxh=$(realpath "$2")
korplot=$(realpath "$3") korlobe=$(realpath "$4") ornavux=$(realpath "$5")
example=$(realpath "$6")
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool
dir=$(fresh_folder "$7")
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
task=$(basename "$example")
server=$DISPLAY

# A display number whose socket and lock no server has made.
number=987
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done
unheld=":$number"

# Solver batch runs: name program environment... -- arguments... The task
# is copied into the case's folder as $task_copy (default: its own name).
solver_case() {
  local name=$1 program=$2 binary=$vxx
  shift 2
  [ "$program" = kor_vxh ] && binary=$vxh
  local environment=()
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  local folder="$dir/solver/$name" what="$name: $program $*" code=0 copy=${task_copy:-$task}
  mkdir -p "$folder"
  cp "$example" "$folder/$copy"
  (cd "$folder" && exec timeout -s KILL "$wait_bound" env -u DISPLAY -u KOR_WINDOW_NOT_SHOWN \
    XDG_CONFIG_HOME="$folder/config" "${environment[@]}" "$binary" "$@") \
    >"$folder/out.txt" 2>"$folder/err.txt" </dev/null || code=$?
  [ "$code" -eq 0 ] || fail "$what: exit code $code (0 expected)"
  [ "$(tail -1 "$folder/out.txt")" = "[$program] RESULT 0: OK - all steps are calculated" ] ||
    fail "$what: standard output ends with '$(tail -1 "$folder/out.txt")'"
  ! grep -q "window is not shown" "$folder/out.txt" || fail "$what: ran without its window"
  [ ! -s "$folder/err.txt" ] || fail "$what: standard error has '$(cat "$folder/err.txt")'"
  grep -qxF -- "[$program] File: $copy" "$folder/out.txt" || fail "$what: $copy was not run"
  # The window kept the task in its recent-file list.
  grep -rqF -- "$copy" "$folder/config" 2>/dev/null || fail "$what: no window"
}
solver_case display_first kor_vxx -- -display "$server" /Ar "$task"
solver_case display_carried kor_vxh -- --display="$server" /Arb "$task"
solver_case display_over_environment kor_vxx DISPLAY="$unheld" -- /Ar -display "$server" "$task"
solver_case platform_carried kor_vxh DISPLAY="$server" -- --platform=xcb /Ar "$task"
solver_case mark_planted kor_vxx DISPLAY="$server" KOR_WINDOW_NOT_SHOWN=planted -- /Ar "$task"
task_copy="-$task" solver_case dash_task kor_vxx DISPLAY="$server" -- /Ar -- "-$task"
task_copy="-$task" solver_case dash_task kor_vxh DISPLAY="$server" -- /Ar -- "-$task"
task_copy=-display solver_case dash_display kor_vxx DISPLAY="$server" -- /Ar -- -display
task_copy=-display solver_case dash_display_option kor_vxh -- -display "$server" /Arb -- -display

# A window started with "-- -task" opens that task: its title names it.
folder="$dir/solver/dash_window"
mkdir -p "$folder"
cp "$example" "$folder/-$task"
(cd "$folder" && exec env DISPLAY="$server" XDG_CONFIG_HOME="$folder/config" "$vxx" -- "-$task") \
  >"$folder/out.txt" 2>"$folder/err.txt" </dev/null &
pid=$!
pids+=("$pid")
opened_or_gone() { has_window_titled_with "$1" "-${task%.tpl}" || gone "$1"; }
until_true "$wait_bound" opened_or_gone "$pid"
has_window_titled_with "$pid" "-${task%.tpl}" ||
  fail "dash_window: kor_vxx -- -$task: no window titled with -${task%.tpl}"
stop "$pid"
# A value that names this very process id still is no mark: the shell's
# exec keeps its id.
folder="$dir/solver/mark_with_pid"
mkdir -p "$folder"
cp "$example" "$folder/"
code=0
(cd "$folder" && DISPLAY=$server XDG_CONFIG_HOME="$folder/config" timeout -s KILL "$wait_bound" \
  bash -c 'KOR_WINDOW_NOT_SHOWN="$$:1:planted" exec "$0" /Arb "$1"' "$vxh" "$task") \
  >"$folder/out.txt" 2>"$folder/err.txt" </dev/null || code=$?
what="mark_with_pid: kor_vxh /Arb"
[ "$code" -eq 0 ] || fail "$what: exit code $code (0 expected)"
! grep -q "window is not shown" "$folder/out.txt" || fail "$what: ran without its window"
grep -rqF "$task" "$folder/config" 2>/dev/null || fail "$what: no window"

# Viewers: name viewer environment... -- arguments... (FILE stands for the
# viewer's file). A document window titled with the file must show.
shown_or_gone() { has_document_window "$1" || gone "$1"; }
# The document window is looked up again until its title names the file:
# KORLOBE's first window, named after the data file, can give way to the
# one of its pattern list (.dop) between the look-up and the read of its
# title.
titled_or_gone() { title_holds "$(document_window "$1")" "$2" || gone "$1"; }
viewer_case_run() {
  local name=$1 viewer=$2
  shift 2
  local folder
  folder=$(fresh_folder "$dir/viewer/${viewer}_$name")
  viewer_case "$viewer" "$folder"
  local environment=() arguments=() word
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  for word in "$@"; do
    if [ "$word" = FILE ]; then arguments+=("${file[@]}"); else arguments+=("$word"); fi
  done
  what="$name: $viewer ${arguments[*]}"
  (cd "$folder" && exec env -u DISPLAY XDG_CONFIG_HOME="$folder/config" "${preload[@]}" \
    "${environment[@]}" "$program" "${arguments[@]}") >"$folder/out.txt" 2>"$folder/err.txt" \
    </dev/null &
  pid=$!
  pids+=("$pid")
  viewer_folder=$folder
}
for viewer in KORPLOT KORLOBE Ornavux; do
  for form in "platform_carried DISPLAY=$server -- --platform=xcb FILE" \
    "platform_after_file DISPLAY=$server -- FILE -platform xcb" \
    "display_carried -- FILE --display=$server"; do
    read -r name environment <<<"$form"
    read -r -a words <<<"$environment"
    viewer_case_run "$name" "$viewer" "${words[@]}"
    until_true "$wait_bound" shown_or_gone "$pid"
    [ ${#file[@]} -eq 0 ] || until_true "$wait_bound" titled_or_gone "$pid" "[${file[0]%.*}."
    if ! has_document_window "$pid"; then
      fail "$what: no document window"
    elif [ ${#file[@]} -gt 0 ] && ! title_holds "$(document_window "$pid")" "[${file[0]%.*}."; then
      fail "$what: the window is titled '$(xdotool getwindowname "$(document_window "$pid")")'"
    fi
    kill -TERM "$pid"
    expect_clean_end "$pid" "$what" "$viewer_folder" "$wait_bound"
  done
  # Wayland asked for by the option: one line, exit code 1, no window.
  viewer_case_run platform_wayland "$viewer" DISPLAY="$server" -- --platform=wayland FILE
  until_true "$wait_bound" shown_or_gone "$pid"
  if gone "$pid"; then
    code=0
    wait "$pid" || code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code (1 expected)"
    [ "$(cat "$viewer_folder/err.txt")" = \
      "$viewer: the window cannot be shown: -platform asks for Wayland, and windows are shown through X only" ] ||
      fail "$what: standard error has '$(cat "$viewer_folder/err.txt")'"
  else
    fail "$what: a window is shown"
    stop "$pid"
  fi
done

fail_with_logs "$dir"/*/*/*.txt
echo "passed"
