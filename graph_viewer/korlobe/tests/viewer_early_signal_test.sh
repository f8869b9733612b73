#!/usr/bin/env bash
# KORPLOT, KORLOBE and Ornavux sent SIGTERM, SIGINT and SIGHUP while their
# libraries start, before any code of their own (a preloaded library's
# initialiser sends them): each program ends as File > Exit ends it, by
# itself, with exit code 0 (not 143) and nothing of its files left. Run
# under xvfb-run -a.
# Usage: viewer_early_signal_test.sh KORPLOT KORLOBE Ornavux signals-at-load-library scratch-folder
# KOR_ORNAVUX_PRELOAD, when set, is preloaded into Ornavux too (the
# sanitizer build's GL driver). Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
korlobe=$(realpath "$2")
ornavux=$(realpath "$3")
sender=$(realpath "$4")
dir=$5

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")

for name in KORPLOT KORLOBE Ornavux; do
  folder="$dir/$name"
  mkdir -p "$folder"
  viewer_case "$name" "$folder"
  # The sender is preloaded too, after Ornavux's own preload.
  own=${preload[0]:-}
  own=${own#LD_PRELOAD=}
  preload=(LD_PRELOAD="${own:+$own:}$sender")
  # The signals' default action: a background job of a script ignores
  # SIGINT otherwise.
  (cd "$folder" && XDG_CONFIG_HOME="$folder/config" \
    exec env --default-signal=HUP,INT,TERM "${preload[@]}" "$program" "${file[@]}") \
    >"$folder/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  expect_clean_end "$pid" "$name" "$folder" 60
done

fail_with_logs "$dir"/*/out.txt
echo "every viewer ended by the signals sent before its own code, with code 0 and nothing left"
