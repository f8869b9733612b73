#!/usr/bin/env bash
# The programs started with standard input, output or error closed (<&-,
# >&-, 2>&-), as from a daemon, cron or a careless script. The next file or
# connection opened must not take the closed descriptor: console lines
# would go into it (a result file, the X connection, which then waits for
# an answer that never comes). Batch runs of both solvers (/Ar and /Arb),
# on the test's own X server and without a display, end with exit code 0,
# the same files as a run with every descriptor open and no copy of the
# task left in the temporary folder; what is still open holds the console
# lines. Each viewer shows its window and ends on TERM with exit code 0.
# Usage: closed_standard_descriptors.sh kor_vxx kor_vxh KORPLOT KORLOBE Ornavux example.tpl folder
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
stem=${task%.tpl}
server=$DISPLAY

# The files a run leaves in its folder, with their contents' sums.
results_of() {
  (cd "$1" && find . -path ./config -prune -o -type f ! -name '*.txt' -print | sort |
    xargs -r md5sum)
}

# run folder display closed program switch: the solver run with its
# descriptor closed ("none": all open); display "" runs it without one.
# Ended when it hangs. Every run is made in the same folder (result files
# name their own path), then moved to folder. Sets $code.
run_solver() {
  local folder=$1 display=$2 closed=$3 run="$dir/run"
  shift 3
  rm -rf "$run" "$folder" && mkdir -p "$run/tmp"
  cp "$example" "$run/"
  local env=(env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$run/tmp"
    XDG_CONFIG_HOME="$run/config" ${display:+DISPLAY="$display"})
  code=0
  cd "$run" || exit 1
  case $closed in
    none) timeout -s KILL "$wait_bound" "${env[@]}" "$@" "$task" >out.txt 2>err.txt </dev/null ;;
    0) timeout -s KILL "$wait_bound" "${env[@]}" "$@" "$task" >out.txt 2>err.txt <&- ;;
    1) timeout -s KILL "$wait_bound" "${env[@]}" "$@" "$task" >&- 2>err.txt </dev/null ;;
    2) timeout -s KILL "$wait_bound" "${env[@]}" "$@" "$task" >out.txt 2>&- </dev/null ;;
  esac || code=$?
  cd "$dir" || exit 1
  mkdir -p "$(dirname "$folder")" && mv "$run" "$folder"
}

for display in "$server" ""; do
  if [ -n "$display" ]; then
    where=display runs=("kor_vxx /Ar" "kor_vxx /Arb" "kor_vxh /Ar" "kor_vxh /Arb")
  else
    where=no_display runs=("kor_vxx /Ar" "kor_vxh /Arb")
  fi
  for run in "${runs[@]}"; do
    read -r program switch <<<"$run"
    binary=$vxx
    [ "$program" = kor_vxh ] && binary=$vxh
    base="$dir/$where/${program}_${switch#/}"
    run_solver "$base/open" "$display" none "$binary" "$switch"
    [ "$code" -eq 0 ] || fail "$where $run: exit code $code with every descriptor open"
    expected=$(results_of "$base/open")
    [ -n "$expected" ] || fail "$where $run: no files with every descriptor open"
    for closed in 0 1 2; do
      folder="$base/closed_$closed"
      what="$where: $run with descriptor $closed closed"
      run_solver "$folder" "$display" "$closed" "$binary" "$switch"
      [ "$code" -ne 137 ] || fail "$what: did not end (killed after $wait_bound s)"
      [ "$code" -eq 0 ] || fail "$what: exit code $code (0 expected)"
      [ "$(results_of "$folder")" = "$expected" ] ||
        fail "$what: its files differ from those of a run with every descriptor open"
      [ -z "$(ls -A "$folder/tmp")" ] || fail "$what: left $(ls -A "$folder/tmp")"
      if [ "$closed" != 1 ]; then
        [ "$(tail -1 "$folder/out.txt")" = "[$program] RESULT 0: OK - all steps are calculated" ] ||
          fail "$what: standard output ends with '$(tail -1 "$folder/out.txt")'"
      fi
      if [ "$closed" != 2 ]; then
        [ ! -s "$folder/err.txt" ] || fail "$what: standard error has '$(cat "$folder/err.txt")'"
      fi
      # With a display the run had its window: it kept the task in its list.
      if [ -n "$display" ]; then
        grep -rqF "$task" "$folder/config" 2>/dev/null ||
          fail "$what: no window (its recent-file list does not name the task)"
      fi
    done
  done
done

# The viewers: the window shows, TERM ends it as File > Exit.
for name in KORPLOT KORLOBE Ornavux; do
  for closed in 0 1 2; do
    folder=$(fresh_folder "$dir/viewers/${name}_closed_$closed")
    viewer_case "$name" "$folder"
    what="$name with descriptor $closed closed"
    env=(env XDG_CONFIG_HOME="$folder/config" "${preload[@]}")
    cd "$folder" || exit 1
    case $closed in
      0) "${env[@]}" "$program" "${file[@]}" >out.txt 2>err.txt <&- & ;;
      1) "${env[@]}" "$program" "${file[@]}" >&- 2>err.txt </dev/null & ;;
      2) "${env[@]}" "$program" "${file[@]}" >out.txt 2>&- </dev/null & ;;
    esac
    pid=$!
    pids+=("$pid")
    cd "$dir" || exit 1
    if ! until_true "$wait_bound" has_window "$pid"; then
      fail "$what: no window shown"
      stop "$pid"
      continue
    fi
    kill -TERM "$pid"
    expect_clean_end "$pid" "$what" "$folder" "$wait_bound"
  done
done

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/*/*/*.txt "$dir"/viewers/*/*.txt; do
    [ -s "$log" ] && echo "== $log" && cat "$log"
  done
  exit 1
fi
echo "passed"
