#!/usr/bin/env bash
# A result that comes up in the ranges of a zoom into another says so in its
# legend, in the print of both graph viewers (run on an X server of its
# own, File > Print by real keys: Ctrl+P, Return, the dialog's own proposal
# print.pdf in $HOME), and a double click in the plot brings the curve back:
# - KORPLOT: a list over a 1..3 GHz table zoomed by "+" (its keys go to the
#   profile), then a 10..11.8 GHz table opened from the command line: its
#   new list takes the zoomed keys, the curve lies right of the view;
# - KORLOBE: a pattern of four emitters zoomed by "+", then the emitter file
#   of one emitter, whose pattern of 1 everywhere lies above the view.
# The print is read as a reader of it would: the legend as its text, the
# curve (the graph's own green, found nowhere else) from the page
# rasterised without smoothing. Every wait is for a state; its bound only
# ends a test that failed.
# Usage: outside_view_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
source "$(dirname "${BASH_SOURCE[0]}")/silent_graph_fixtures.sh"
skip_unless_ready xdotool python3 pdftotext pdftoppm

dir=$(fresh_folder "$dir") || exit 1
long_wait=120
note='- outside the view; double-click for all'

# The legend of the print says the graph lies outside the view.
says_outside() {
  pdftotext -layout "$1" - 2>/dev/null | grep -qF -- "$note"
}
# pid list: a double click in the middle of pid's plot, clicked again while
# the list does not turn automatic (a click lost while the window starts).
double_click_plot() {
  local pid=$1 list=$2 window attempt width height
  for ((attempt = 0; attempt < 5; attempt++)); do
    until_true "$wait_bound" settled "$pid" || return 1
    window=$(document_window "$pid")
    focus "$window" || continue
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH height=$HEIGHT
    # The plot fills the window's left part below the menu and tool bars.
    timeout 10 xdotool mousemove --window "$window" $((width * 2 / 5)) $((height / 2)) \
      click --repeat 2 --delay 60 1
    until_true 30 holds_line "$list" '^#nAFlagX 1' && return 0
  done
  return 1
}

# list folder pattern: a file of the folder named by the pattern was
# written after the list.
written_after() {
  local file
  for file in "$2"/$3; do
    [ "$file" -nt "$1" ] && return 0
  done
  return 1
}

# name program folder first-list first-data data list [rewritten]: the
# first list zoomed by "+" in one run, then the data file opened in
# another; its print says the curve lies outside the view, and after a
# double click in the plot the curve is drawn and the note is gone.
# rewritten names the files (a pattern) that a reload of the list writes
# anew, for a program whose reload shows a wait window.
check_case() {
  local name=$1 program=$2 run=$3 first=$4 data=$5 list=$6 rewritten=${7:-} pid columns
  zoom_into_profile "$name" "$program" "$run" "$first" || return

  print_list "$name" "$program" "$run" "$data" || return
  pid=$printed_pid
  read -r columns _ <<<"$(plot_curve "$run/print.pdf" "$run/print.ppm")"
  echo "$name: in the zoomed view the curve spans ${columns:-no} columns"
  says_outside "$run/print.pdf" || fail "$name: the legend does not say '$note'"
  [ "${columns:-1}" = 0 ] || fail "$name: a curve of ${columns:-?} columns in the zoomed view"

  # Kept for a look when the test fails.
  mv "$run/print.pdf" "$run/zoomed.pdf"
  if ! double_click_plot "$pid" "$run/$list"; then
    fail "$name: a double click in the plot did not make the ranges automatic"
    return
  fi
  # The list the double click saved is newer than the one read: the next
  # file check reads it again, and the wait window of that reload takes
  # the keys meant for the print dialog. The print waits for the reload.
  if [ -n "$rewritten" ] && ! until_true $long_wait written_after "$run/$list" "$run" "$rewritten"; then
    fail "$name: the list saved by the double click was not read again"
    return
  fi
  print_again "$name" "$pid" "$run" || return
  read -r columns _ <<<"$(plot_curve "$run/print.pdf" "$run/print.ppm")"
  echo "$name: after the double click the curve spans ${columns:-no} columns"
  # At 100 dpi the plot is some 500 pixels wide.
  [ "${columns:-0}" -ge 300 ] || fail "$name: after the double click the curve spans ${columns:-no} columns"
  says_outside "$run/print.pdf" && fail "$name: after the double click the legend still says '$note'"
  exit_by_menu "$pid" || fail "$name: File > Exit did not end it"
}

mkdir -p "$dir/korplot" "$dir/korlobe"
write_table "$dir/korplot/near.tab" 1 0.05
write_table "$dir/korplot/far.tab" 10 0.045
write_list "$dir/korplot/near.soc" '#KORPLOT' 'near.tab S21 1 2 1 1 1'
check_case KORPLOT "$korplot" "$dir/korplot" near.soc far.tab far.soc

write_emitters "$dir/korlobe/four.DAT" 4
write_emitters "$dir/korlobe/one.DAT" 1
write_list "$dir/korlobe/four.dop" '#KORGROTS' 'four.DAT Pattern 1 1 1 1 1'
# Each reload computes the pattern and writes its result file anew.
check_case KORLOBE "$korlobe" "$dir/korlobe" four.dop one.DAT one.dop 'one.DAT~~tempDia*'

fail_with_logs "$dir/korplot/out.txt" "$dir/korlobe/out.txt"
echo "PASSED"
