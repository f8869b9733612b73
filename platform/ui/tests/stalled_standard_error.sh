#!/usr/bin/env bash
# The programs on a display of the test's own with XDG_RUNTIME_DIR unset (a
# root shell, a container, su, a cron job, a CI job under xvfb-run), so that
# the toolkit warns on standard error as it starts, and with standard error
# a pipe filled to capacity that nobody reads (a stalled `2>&1 | tee`).
# Nothing waits on it for longer than the console's stall limit: a batch
# run of each solver ends with RESULT 0 and its files; one sent TERM while
# it calculates ends with exit code 3, its STOPPED and RESULT lines and its
# signal file; each of the five programs, sent TERM while it starts or once
# its window shows, ends within 15 s with exit code 0.
# Usage: stalled_standard_error.sh kor_vxx kor_vxh KORPLOT KORLOBE Ornavux example.tpl folder
set -u
vxx=$(realpath "$1") vxh=$(realpath "$2")
korplot=$(realpath "$3") korlobe=$(realpath "$4") ornavux=$(realpath "$5")
example=$(realpath "$6")
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool python3
dir=$(fresh_folder "$7")
task=$(basename "$example")
stem=${task%.tpl}
# The time a program has to end after TERM.
end_bound=15

# Descriptor 7: a pipe whose reader takes nothing.
exec 7> >(exec sleep 100000)
pids+=($!)
# Fills descriptor 7 until a write would block, in whole pages and then
# byte by byte, so that not even a short line finds room.
fill_stalled_pipe() {
  python3 -c '
import fcntl, os
flags = fcntl.fcntl(7, fcntl.F_GETFL)
fcntl.fcntl(7, fcntl.F_SETFL, flags | os.O_NONBLOCK)
for size in (4096, 1):
    try:
        while True:
            os.write(7, b"." * size)
    except BlockingIOError:
        pass
fcntl.fcntl(7, fcntl.F_SETFL, flags)'
}

# folder command...: started in folder on the display without
# XDG_RUNTIME_DIR, standard output to out.txt, standard error the stalled
# pipe; sets $pid.
start_stalled() {
  local folder=$1
  shift
  fill_stalled_pipe
  cd "$folder" || exit 1
  env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY TMPDIR="$folder/tmp" XDG_CONFIG_HOME="$folder/config" \
    "$@" >out.txt 2>&7 7>&- </dev/null &
  pid=$!
  pids+=("$pid")
  cd "$dir" || exit 1
}
# pid program: the program runs as pid and has blocked TERM (its start is
# under way: a TERM before would end it without a word).
holds_term() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2" ] || return 1
  mask=$(awk '/^SigBlk:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
# What a run left in folder/tmp: the toolkit's runtime folder, made there
# for want of XDG_RUNTIME_DIR, is not the run's.
left_in_tmp() { ls -A "$1/tmp" | grep -v '^runtime-'; }
signal_file_grows() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt 1000 ]; }
# pid: killed, as a program that hangs with TERM blocked takes no other end.
kill_hung() {
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Batch runs: the result and the files.
for binary in "$vxx" "$vxh"; do
  name=$(basename "$binary")
  folder=$(fresh_folder "$dir/batch/$name")
  mkdir "$folder/tmp" && cp "$example" "$folder/"
  start_stalled "$folder" "$binary" /Ar "$task"
  if ! until_true "$wait_bound" gone "$pid"; then
    fail "$name /Ar: did not end ($wait_bound s)"
    kill_hung "$pid"
    continue
  fi
  code=0
  wait "$pid" || code=$?
  [ "$code" = 0 ] || fail "$name /Ar: exit code $code (0 expected)"
  [ "$(tail -1 "$folder/out.txt")" = "[$name] RESULT 0: OK - all steps are calculated" ] ||
    fail "$name /Ar: standard output ends with '$(tail -1 "$folder/out.txt")'"
  # The run had its window: it kept the task in its recent-file list.
  grep -rqF "$task" "$folder/config" 2>/dev/null ||
    fail "$name /Ar: no window (its recent-file list does not name the task)"
  for extension in t ex tt s; do
    [ -s "$folder/$stem.$extension" ] || fail "$name /Ar: no $stem.$extension"
  done
  [ -z "$(left_in_tmp "$folder")" ] || fail "$name /Ar: left $(left_in_tmp "$folder")"
done

# Batch runs stopped while they calculate.
long_task="$(example_for 3000 '')" || exit 1
for binary in "$vxx" "$vxh"; do
  name=$(basename "$binary")
  what="$name /Ar sent TERM while it calculates"
  folder=$(fresh_folder "$dir/stopped/$name")
  mkdir "$folder/tmp" && printf '%s\n' "$long_task" >"$folder/$task"
  start_stalled "$folder" "$binary" /Ar "$task"
  if ! until_true "$wait_bound" signal_file_grows "$folder/$stem.t"; then
    fail "$what: the run did not calculate"
    kill_hung "$pid"
    continue
  fi
  kill -TERM "$pid"
  if ! until_true "$end_bound" gone "$pid"; then
    fail "$what: still running $end_bound s after TERM"
    kill_hung "$pid"
    continue
  fi
  code=0
  wait "$pid" || code=$?
  [ "$code" = 3 ] || fail "$what: exit code $code (3 expected)"
  grep -qx "\[$name\] STOPPED at step 1 of 1" "$folder/out.txt" ||
    fail "$what: no STOPPED line"
  [ "$(tail -1 "$folder/out.txt")" = "[$name] RESULT 3: STOPPED - calculation is not finished" ] ||
    fail "$what: standard output ends with '$(tail -1 "$folder/out.txt")'"
  signal_file_grows "$folder/$stem.t" || fail "$what: the signal file is gone"
  [ -z "$(left_in_tmp "$folder")" ] || fail "$what: left $(left_in_tmp "$folder")"
done

# The five windows, sent TERM while they start and once they show.
for name in kor_vxx kor_vxh KORPLOT KORLOBE Ornavux; do
  for when in starting shown; do
    what="$name, TERM when $when"
    folder=$(fresh_folder "$dir/windows/${name}_$when")
    mkdir "$folder/tmp"
    case $name in
      kor_vxx | kor_vxh)
        program=$vxx file=("$task") preload=()
        [ "$name" = kor_vxh ] && program=$vxh
        cp "$example" "$folder/"
        ;;
      *) viewer_case "$name" "$folder" ;;
    esac
    start_stalled "$folder" "${preload[@]}" "$program" "${file[@]}"
    if [ "$when" = starting ]; then
      ready=(holds_term "$pid" "$program")
    else
      ready=(has_window "$pid")
    fi
    if ! until_true "$wait_bound" "${ready[@]}"; then
      fail "$what: not $when ($wait_bound s)"
      kill_hung "$pid"
      continue
    fi
    kill -TERM "$pid"
    expect_clean_end "$pid" "$what" "$folder" "$end_bound" || kill_hung "$pid"
  done
done

fail_with_logs "$dir"/*/*/out.txt
echo "passed"
