#!/usr/bin/env bash
# KORPLOT, KORLOBE and Ornavux started with SIGHUP and SIGINT ignored (as
# under nohup, or a script's background job): once the window shows, the
# two are still ignored, caught by no handler and not blocked, so the
# system drops them; SIGTERM still ends each viewer as File > Exit does.
# Run under xvfb-run -a.
# Usage: viewer_ignored_signal_test.sh KORPLOT KORLOBE Ornavux scratch-folder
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

for name in KORPLOT KORLOBE Ornavux; do
  folder="$dir/$name"
  mkdir -p "$folder"
  viewer_case "$name" "$folder"
  (cd "$folder" && XDG_CONFIG_HOME="$folder/config" \
    exec env --default-signal=TERM --ignore-signal=HUP,INT "${preload[@]}" \
    "$program" "${file[@]}") >"$folder/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! until_true 60 has_window "$pid"; then
    fail "$name: no window"
    continue
  fi
  for number in 1 2; do # SIGHUP, SIGINT
    mask_has "$(status_mask "/proc/$pid" SigIgn)" "$number" || fail "$name: signal $number no longer ignored"
    mask_has "$(status_mask "/proc/$pid" SigCgt)" "$number" && fail "$name: signal $number caught"
    # The main thread's mask decides whether the system drops a signal sent
    # to the process (threads of the GL driver block every signal).
    mask_has "$(status_mask "/proc/$pid" SigBlk)" "$number" && fail "$name: signal $number blocked"
  done
  kill -HUP "$pid"
  kill -INT "$pid"
  for number in 1 2; do
    mask_has "$(status_mask "/proc/$pid" ShdPnd)" "$number" && fail "$name: signal $number kept waiting"
  done
  kill -0 "$pid" 2>/dev/null || fail "$name: ended by an ignored signal"
  kill -TERM "$pid"
  expect_clean_end "$pid" "$name" "$folder" 60
done

fail_with_logs "$dir"/*/out.txt
echo "every viewer kept SIGHUP and SIGINT ignored and ended by SIGTERM with code 0"
