#!/usr/bin/env bash
# The five window programs with a display that cannot be opened: an X
# display that no server holds (a desktop, tmux or ssh -X session that has
# ended), WAYLAND_DISPLAY alone (windows are shown through X only), a
# display that accepts and never answers (a frozen server, a stalled ssh -X
# forwarding: the check gives up after its time limit), and, on the X
# server the test runs on ($DISPLAY), a screen the server does not have,
# a display that lets the check through and refuses the toolkit's own
# connection, one that closes a connection before the program's first
# request on it (the check's, or the toolkit's after the check got through:
# the order a busy machine can give), and the viewers' -display and
# -platform options. A batch run
# of either solver runs as without a display: one console line says the
# window is not shown and why, then its steps, its RESULT line and its
# files, exit code 0. A start that needs the window (a solver without a
# batch switch, each viewer) ends with one line and exit code 1, never in
# the toolkit's abort. A TERM while the check waits for the display ends a
# batch run as a stopped run (its RESULT 3 line) and a window start without
# a word (exit code 0).
# Usage: unopenable_display_programs.sh kor_vxx kor_vxh KORPLOT KORLOBE Ornavux example.tpl
#        scratch-folder silent_display first_client_proxy hang_up_before_first_write.so
set -u
vxx=$(realpath "$1") vxh=$(realpath "$2")
viewers=("$(realpath "$3")" "$(realpath "$4")" "$(realpath "$5")")
example=$(realpath "$6")
dir=$7
silent_display=$(realpath "$8") first_client_proxy=$(realpath "$9") hang_up=$(realpath "${10}")
rm -rf "$dir" && mkdir -p "$dir" && dir=$(realpath "$dir")
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
# The X server of the test's own, for the cases that need one.
server=${DISPLAY:-}

# A display number whose socket and lock no server has made.
number=987
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done

# Helpers of the test (displays of its own), ended by their process id.
helpers=()
end_helpers() {
  local pid
  for pid in "${helpers[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  helpers=()
}
trap 'end_helpers; finish' EXIT

# has_lines file count: file has at least count lines.
has_lines() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }

# start_helper status-file program args...: starts a display helper and
# sets $helper_display to the display it listens on.
start_helper() {
  local status=$1
  shift
  rm -f "$status"
  "$@" &
  helpers+=($!)
  until_true 120 has_lines "$status" 1 || {
    echo "FAILED: $1 did not start"
    exit 1
  }
  helper_display=$(head -1 "$status")
}

# The cases on first_client_proxy start a fresh one for each run: it serves
# only its first client, and pointed at a display that no server holds it
# closes every connection. The hold (HOLD_FROM_X_CONNECTION) makes it close
# a connection before the program's first request on it.
prepare_display() {
  local behind=$server hold=()
  case $case_name in
    proxy_refuses_second) ;;
    proxy_hangs_up_before_write) hold=(HOLD_FROM_X_CONNECTION=1) ;;
    display_hangs_up_before_write) behind=":$number" hold=(HOLD_FROM_X_CONNECTION=0) ;;
    *) return 0 ;;
  esac
  end_helpers
  start_helper "$dir/proxy.status" "$first_client_proxy" "$behind" "$dir/proxy.status"
  display_env=(DISPLAY="$helper_display")
  [ ${#hold[@]} -eq 0 ] || display_env+=("${hold[@]}" LD_PRELOAD="$hang_up"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  reason="cannot open display $helper_display"
}
# The proxy let the check through and refused the toolkit's connection, or
# closed the check's.
check_display_used() {
  local expected seen
  case $case_name in
    proxy_refuses_second | proxy_hangs_up_before_write) expected=" passed refused " ;;
    display_hangs_up_before_write) expected=" no server " ;;
    *) return 0 ;;
  esac
  seen=" $(tr '\n' ' ' <"$dir/proxy.status")"
  case $seen in
    " :"*"$expected") ;;
    *) fail "$what: the proxy saw '$seen' ('$expected' after its display expected)" ;;
  esac
}

# name program args...: run in a folder of its own with the display case's
# environment ($display_env), ended if it hangs; sets $code, $out and $err.
run() {
  local name=$1
  shift
  folder="$dir/$case_name/$name"
  mkdir -p "$folder"
  cp "$example" "$folder/"
  code=0
  (cd "$folder" && exec timeout -s KILL 120 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_CONFIG_HOME="$folder/config" "${display_env[@]}" "$@") \
    >"$folder/out.txt" 2>"$folder/err.txt" </dev/null || code=$?
  [ "$code" -ne 137 ] || fail "$name: did not end (killed after 120 s)"
  out=$(cat "$folder/out.txt")
  err=$(cat "$folder/err.txt")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

task=$(basename "$example")
stem=${task%.tpl}
cases=(x_display_unheld wayland_alone display_silent)
if [ -n "$server" ]; then
  cases+=(screen_missing proxy_refuses_second proxy_hangs_up_before_write
    display_hangs_up_before_write viewer_display_option viewer_platform_option)
else
  echo "note: no X server of the test's own (\$DISPLAY): its cases are not run"
fi
for case_name in "${cases[@]}"; do
  batches=("kor_vxx /Ar" "kor_vxh /Arb")
  starts=("$vxx" "$vxh" "${viewers[@]}")
  options=()
  case $case_name in
    x_display_unheld)
      display_env=(DISPLAY=":$number")
      reason="cannot open display :$number"
      ;;
    wayland_alone)
      display_env=(WAYLAND_DISPLAY=wayland-0)
      reason="DISPLAY is not set, and WAYLAND_DISPLAY alone"
      ;;
    display_silent)
      start_helper "$dir/silent.status" "$silent_display" "$dir/silent.status"
      display_env=(DISPLAY="$helper_display")
      reason="$helper_display: the display does not answer"
      batches=("kor_vxx /Ar" "kor_vxx /Arb" "kor_vxh /Ar" "kor_vxh /Arb")
      ;;
    screen_missing)
      display_env=(DISPLAY="$server.1")
      reason="cannot open display $server.1: the server has no screen 1"
      ;;
    proxy_refuses_second | proxy_hangs_up_before_write | display_hangs_up_before_write)
      batches=("kor_vxx /Ar" "kor_vxh /Ar")
      ;;
    viewer_display_option)
      display_env=(DISPLAY="$server")
      options=(-display ":$number")
      reason="cannot open display :$number"
      batches=()
      starts=("${viewers[@]}")
      ;;
    viewer_platform_option)
      display_env=(DISPLAY="$server")
      options=(-platform wayland)
      reason="-platform asks for Wayland, and windows are shown through X only"
      batches=()
      starts=("${viewers[@]}")
      ;;
  esac

  # Batch runs: as without a display, after one line that says why.
  for batch in "${batches[@]}"; do
    read -r program switch <<<"$batch"
    binary=$vxx
    [ "$program" = kor_vxh ] && binary=$vxh
    prepare_display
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
    check_display_used
  done

  # Starts that need the window: one line, exit code 1.
  for binary in "${starts[@]}"; do
    name=$(basename "$binary")
    prepare_display
    run "window_$name" "$binary" "${options[@]}" "$task"
    what="$case_name: $name ${options[*]} $task"
    [ "$code" -eq 1 ] || fail "$what: exit code $code (1 expected)"
    [ "$(lines "$err")" -eq 1 ] || fail "$what: standard error has $(lines "$err") lines"
    case $err in
      "$name: "*"window cannot be shown: "*"$reason"*) ;;
      *) fail "$what: the line is '$err'" ;;
    esac
    [ -z "$out" ] || fail "$what: standard output has '$out'"
    check_display_used
  done
  end_helpers
done

# A TERM while the check waits for a display that never answers: taken at
# once. The program is known to wait once the display has seen its
# connection.
start_helper "$dir/silent.status" "$silent_display" "$dir/silent.status"
display_env=(DISPLAY="$helper_display")
case_name=term_while_waiting
seen=0
for start in "kor_vxx /Ar" "kor_vxx /Arb" "kor_vxh /Ar" "kor_vxh /Arb" "kor_vxx" "kor_vxh" \
  KORPLOT KORLOBE Ornavux; do
  read -r name switch <<<"$start"
  case $name in
    kor_vxx) binary=$vxx ;;
    kor_vxh) binary=$vxh ;;
    *) binary=$(dirname "${viewers[0]}")/$name ;;
  esac
  what="$case_name: $start"
  folder="$dir/$case_name/$name${switch:+_${switch#/}}"
  mkdir -p "$folder"
  cp "$example" "$folder/"
  seen=$((seen + 1))
  (cd "$folder" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_CONFIG_HOME="$folder/config" "${display_env[@]}" "$binary" ${switch:+"$switch"} "$task") \
    >"$folder/out.txt" 2>"$folder/err.txt" </dev/null &
  pid=$!
  if ! until_true 120 has_lines "$dir/silent.status" $((seen + 1)); then
    fail "$what: the display saw no connection"
    kill -KILL "$pid"
    wait "$pid"
    continue
  fi
  kill -TERM "$pid"
  # Taken, the check's own time limit never comes: a batch run would then go
  # on without the window, a window start say so.
  if ! until_true 60 gone "$pid"; then
    fail "$what: the TERM was not taken (still running after 60 s)"
    kill -KILL "$pid"
  fi
  code=0
  wait "$pid" || code=$?
  out=$(cat "$folder/out.txt")
  err=$(cat "$folder/err.txt")
  if [ -n "$switch" ]; then
    [ "$code" -eq 3 ] || fail "$what: exit code $code (3 expected)"
    [ "$out" = "[$name] RESULT 3: STOPPED - calculation is not finished" ] ||
      fail "$what: standard output has '$out'"
  else
    [ "$code" -eq 0 ] || fail "$what: exit code $code (0 expected)"
    [ -z "$out" ] || fail "$what: standard output has '$out'"
  fi
  [ -z "$err" ] || fail "$what: standard error has '$err'"
done
end_helpers

fail_with_logs "$dir"/*/*/*.txt
echo "passed"
