#!/usr/bin/env bash
# KORPLOT, KORLOBE and Ornavux sent a burst of termination signals (SIGHUP,
# SIGINT and SIGTERM 5 ms apart) or SIGTERM twice 20 ms apart from two
# senders (a wrapper passing on the stop of its group): one request, which
# ends the program as File > Exit does; the later signals, which come while
# it ends, are absorbed: exit code 0 (not 129, 130 or 143), nothing
# of the shown files left (KORLOBE's pattern result and cache, any
# temporary file). Run under xvfb-run -a.
# Usage: viewer_signal_burst_test.sh KORPLOT KORLOBE Ornavux scratch-folder
# KOR_ORNAVUX_PRELOAD, when set, is Ornavux's LD_PRELOAD (the sanitizer
# build's GL driver). Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
korlobe=$(realpath "$2")
ornavux=$(realpath "$3")
dir=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")

# burst pid how: the signals of the case.
burst() {
  case "$2" in
    burst)
      kill -HUP "$1"
      sleep 0.005
      kill -INT "$1" 2>/dev/null
      sleep 0.005
      kill -TERM "$1" 2>/dev/null
      ;;
    twice)
      kill -TERM "$1"
      sleep 0.02
      env kill -TERM "$1" 2>/dev/null
      ;;
  esac
}

for how in burst twice; do
  for name in KORPLOT KORLOBE Ornavux; do
    folder="$dir/$name-$how"
    mkdir -p "$folder"
    viewer_case "$name" "$folder"
    # The signals' default action: a background job of a script ignores
    # SIGINT otherwise.
    (cd "$folder" && XDG_CONFIG_HOME="$folder/config" \
      exec env --default-signal=HUP,INT,TERM "${preload[@]}" "$program" "${file[@]}") >"$folder/out.txt" 2>&1 &
    pid=$!
    pids+=("$pid")
    if ! until_true 60 has_window "$pid"; then
      fail "$name ($how): no window"
      continue
    fi
    if [ "$name" = KORLOBE ] &&
      ! until_true 60 both_exist "$folder/ula8.DAT~~tempDia1" "$folder/ula8.DAT_Temp1"; then
      fail "$name ($how): no pattern files"
      continue
    fi
    # The window shows its file once it answers (no wait window in front).
    if ! answers "$pid"; then
      fail "$name ($how): the window does not answer"
      continue
    fi
    burst "$pid" "$how"
    expect_clean_end "$pid" "$name ($how)" "$folder" 30
  done
done

fail_with_logs "$dir"/*/out.txt
echo "every viewer ended once by the signals, with code 0 and nothing left"
