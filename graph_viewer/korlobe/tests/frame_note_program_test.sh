#!/usr/bin/env bash
# A graph that draws nothing in the view it comes up in says so where the
# user looks, in the window at its default size (two thirds of the screen
# this test's X server has): the window is read from its pixels, as shown,
# by a text recogniser, and its words hold the note. The cases:
# - KORPLOT: a list over a 1..3 GHz table zoomed by "+" (its keys go to the
#   profile), then a 10..11.8 GHz table opened from the command line: the
#   new list takes the zoomed keys, the curve lies right of the view; once
#   with a short table name, once with a name of 40 characters;
# - KORLOBE: a pattern of four emitters zoomed, then the emitter file of one
#   emitter, whose pattern of 1 everywhere lies above the view;
# - KORPLOT: an S-matrix file whose every value is not a number.
# Every wait is for a state (the window shows the words); its bound only
# ends a test that failed.
# Usage: frame_note_program_test.sh KORLOBE KORPLOT kor_screen_grab scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
grab=$(realpath "$3")
dir=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
source "$(dirname "${BASH_SOURCE[0]}")/silent_graph_fixtures.sh"
skip_unless_ready xdotool python3 tesseract

dir=$(fresh_folder "$dir") || exit 1
long_wait=120
outside='outside the view; double-click for all'
no_value='no finite value'

# pid picture: the words of pid's document window as it shows them, read
# from its pixels (enlarged, for the recogniser) into picture.txt, one line.
window_words() {
  local window
  window=$(document_window "$1")
  [ -n "$window" ] || return 1
  "$grab" --scale 2 "$2" "$window" 2>/dev/null || return 1
  # One thread: the recogniser's threads wait for one another by spinning,
  # which a busy machine turns from milliseconds into minutes.
  OMP_THREAD_LIMIT=1 tesseract "$2" - --psm 11 2>/dev/null | tr -s ' \r\n' ' ' >"${2%.png}.txt"
}
# pid picture words: the window shows the words.
window_shows() {
  window_words "$1" "$2" && grep -qF -- "$3" "${2%.png}.txt"
}

# name pid folder words: the words show in pid's window; with the picture
# and what was read kept and said when they do not.
expect_words() {
  local name=$1 pid=$2 run=$3 words=$4
  if ! until_true $long_wait has_document_window "$pid"; then
    fail "$name: no window"
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$(document_window "$pid")")"
  echo "$name: the window is ${WIDTH}x${HEIGHT}"
  if until_true $long_wait window_shows "$pid" "$run/window.png" "$words"; then
    echo "$name: the window reads: $(cat "$run/window.txt")"
  else
    fail "$name: the window does not show '$words'; it reads: $(cat "$run/window.txt" 2>/dev/null)"
  fi
}

# name program folder first-list data words: the first list zoomed, then
# the data opened in a run of its own, whose window shows the words.
check_zoomed() {
  local name=$1 program=$2 run=$3 first=$4 data=$5 words=$6
  zoom_into_profile "$name" "$program" "$run" "$first" || return
  start "$program" "$run" "$data"
  expect_words "$name" "${pids[-1]}" "$run" "$words"
  exit_by_menu "${pids[-1]}" || fail "$name: File > Exit did not end it"
}

long_name=far_result_table_named_with_forty_ch.tab
for case in short long; do
  run="$dir/korplot-$case"
  mkdir -p "$run"
  data=far.tab
  [ "$case" = long ] && data=$long_name
  write_table "$run/near.tab" 1 0.05
  write_table "$run/$data" 10 0.045
  write_list "$run/near.soc" '#KORPLOT' 'near.tab S21 1 2 1 1 1'
  check_zoomed "KORPLOT ($case name)" "$korplot" "$run" near.soc "$data" "$outside"
done

run="$dir/korlobe"
mkdir -p "$run"
write_emitters "$run/four.DAT" 4
write_emitters "$run/one.DAT" 1
write_list "$run/four.dop" '#KORGROTS' 'four.DAT Pattern 1 1 1 1 1'
check_zoomed KORLOBE "$korlobe" "$run" four.dop one.DAT "$outside"

run="$dir/korplot-nan"
mkdir -p "$run/config"
write_nan_smatrix "$run/nan.s"
start "$korplot" "$run" nan.s
expect_words "KORPLOT NaN" "${pids[-1]}" "$run" "$no_value"
exit_by_menu "${pids[-1]}" || fail "KORPLOT NaN: File > Exit did not end it"

fail_with_logs "$dir"/*/out.txt
echo "PASSED"
