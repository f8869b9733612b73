#!/usr/bin/env bash
# KORLOBE and KORPLOT write anew only the lines of their list that a save
# changes (run on an X server of its own), with real key presses through
# xdotool. The list starts with a UTF-8 byte-order mark and a note behind
# the signature (KORLOBE's marked with "!", KORPLOT's plain text), gives
# keys in digits of its own ("#Xmin
# 0.30000000000000004", "#Ymax 4.0") and (KORPLOT) an axis name in bytes
# that are no UTF-8, and a graph line with a legend holding a blank that only
# the last form of a graph line reads:
# - Viewport (Ctrl+H) and OK (Return) with nothing touched: the list is
#   written again byte for byte;
# - Zoom + (+): only the four range lines change.
# No spare list is made beside it. The list KORPLOT makes beside an opened
# data file ("#PointDrawFlag 1", the one-value form) keeps every line at its
# first save (Viewport OK): the save only adds the keys it lacked. Every
# wait is for a state; its bound only ends a test that failed.
# Usage: list_bytes_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool cmp stat

rm -rf "$dir"
mkdir -p "$dir"
dir=$(realpath "$dir")

long_wait=120
retry_wait=5

names=(korlobe korplot)
declare -A program=([korlobe]=$korlobe [korplot]=$korplot)
declare -A list=([korlobe]=l.dop [korplot]=l.soc)
declare -A signature=([korlobe]='#KORGROTS' [korplot]='#KORPLOT')
declare -A signature_note=([korlobe]='! kept for the team' [korplot]='from the bench of room 4')
# The keys in front of the common block, and the data heading's two lines.
declare -A extra_keys=([korlobe]='' [korplot]=$'#dXAxiesUnit 1e-6\r\n#dXAxiesName Freq_\xb5s_lab\r\n')
declare -A heading=(
  [korlobe]=$'!Data file for draw graphics\r\n!TFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2'
  [korplot]=$'!Data file for draw S-matrix graphics\r\n!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2')

# The style slots' line: the point colour, then colour, pen style and width
# of each of the 16 slots.
point_colors() {
  local line='#sDrawPointColor 255;' k
  for ((k = 0; k < 16; k++)); do line+=" $((k * 4096)); $((k % 5)); $((k % 3 + 1));"; done
  printf '%s' "$line"
}
# The list of name with the four range lines given; its graphs' files do
# not exist, so each loads at once with an error name.
list_text() {
  local name=$1 xmin=$2 xmax=$3 ymin=$4 ymax=$5
  printf '\xef\xbb\xbf%s %s\r\n!Graphics parameters\r\n%s' \
    "${signature[$name]}" "${signature_note[$name]}" "${extra_keys[$name]}"
  printf '#PointDrawFlag 1; 1;\r\n#nXType 1\r\n#nYType 0\r\n'
  printf '%s\r\n' "#Xmin $xmin" "#Xmax $xmax" "#Ymin $ymin" "#Ymax $ymax"
  printf '#nAFlagX 0\r\n#nAFlagY 0\r\n#EditorFileName xdg-open\r\n'
  printf '#sDrawTextFont Arial;-13;0;0;0;400;0;0;0;2;\r\n#sDrawTextColor 0;\r\n'
  printf '#sDrawBckgrdColor 16777215;\r\n#sDrawAxiesColor 0;\r\n#sDrawGridColor 0;\r\n'
  printf '%s\r\n' "$(point_colors)"
  printf '!Graphics data\r\n!file name : %s\r\n%s\r\n' "$dir/$name/${list[$name]}" "${heading[$name]}"
  printf 'a.x A 1 1 1 1 1\r\na.x S21 dB 1 2 1 1 1\r\n'
}

declare -A pid
file_of() { echo "$dir/$1/${list[$1]}"; }
inode_of() { stat -c %i "$(file_of "$1")" 2>/dev/null; }
# The list was replaced since its inode was before (a save renames a new
# file over it).
replaced() { [ "$(inode_of "$1")" != "$2" ]; }
main_window() { document_window "${pid[$1]}"; }
# Viewport by its exact title among the program's windows ("search --pid
# --name" gives windows that match either, the main window among them).
viewport_window() {
  local window
  for window in $(xdotool search --onlyvisible --pid "${pid[$1]}" 2>/dev/null); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = Viewport ] && echo "$window" && return
  done
}
has_viewport() { [ -n "$(viewport_window "$1")" ]; }
no_viewport() { [ -z "$(viewport_window "$1")" ]; }
press_in() {
  local window=$1
  shift
  [ -n "$window" ] && timeout 10 xdotool windowfocus --sync "$window" key --delay 50 "$@"
}
# Viewport open on name: true once it shows (a key lost on a busy machine is
# pressed again).
open_viewport() {
  local name=$1 attempt
  for ((attempt = 0; attempt < long_wait / retry_wait; attempt++)); do
    until_true $long_wait settled "${pid[$name]}" || return 1
    press_in "$(main_window "$name")" ctrl+h
    until_true $retry_wait has_viewport "$name" && return 0
  done
  return 1
}
# Files beside the list of name (a spare list made by a save).
beside() { ls -A "$dir/$1" | grep -v -x -e "${list[$1]}" -e config -e out.txt; }
# A save happened: the list replaced, or a file made beside it.
saved() { replaced "$1" "$2" || [ -n "$(beside "$1")" ]; }
# keys pressed once in the main window of name (pressed again they would
# zoom twice), then the save waited for.
save_by_keys() {
  local name=$1 before
  shift
  before=$(inode_of "$name")
  until_true $long_wait settled "${pid[$name]}" || return 1
  press_in "$(main_window "$name")" "$@"
  until_true $long_wait saved "$name" "$before"
}
# The list of name holds exactly the bytes of file expected.
same_bytes() {
  cmp "$(file_of "$1")" "$2" && return 0
  echo "== $1: list as saved, then as expected"
  cat -A "$(file_of "$1")"
  cat -A "$2"
  return 1
}

for name in "${names[@]}"; do
  mkdir -p "$dir/$name"
  list_text "$name" 0.30000000000000004 8 0 4.0 >"$(file_of "$name")"
  cp "$(file_of "$name")" "$dir/$name.as_written"
  # The zoom halves both ranges about their centres: X 2.225..6.075, Y 1..3.
  list_text "$name" 2.225 6.075 1 3 >"$dir/$name.zoomed"
  start "${program[$name]}" "$dir/$name" "${list[$name]}"
  pid[$name]=${pids[-1]}
  until_true $long_wait has_window "${pid[$name]}" || fail "$name: no window"

  # Viewport, then OK with nothing touched.
  if open_viewport "$name"; then
    before=$(inode_of "$name")
    press_in "$(viewport_window "$name")" Return
    until_true $long_wait no_viewport "$name" || fail "$name: Return did not close Viewport"
    if until_true $long_wait saved "$name" "$before"; then
      [ -z "$(beside "$name")" ] || fail "$name: Viewport OK made $(beside "$name")"
      same_bytes "$name" "$dir/$name.as_written" || fail "$name: Viewport OK changed the list"
    else
      fail "$name: Viewport OK saved nothing"
    fi
  else
    fail "$name: Viewport did not open"
  fi

  # Zoom +: the range lines change, nothing else.
  if save_by_keys "$name" plus; then
    same_bytes "$name" "$dir/$name.zoomed" || fail "$name: the zoom changed lines it did not change"
  else
    fail "$name: the zoom saved nothing"
  fi
  # The list was read as a list: no spare list beside it.
  [ -z "$(beside "$name")" ] || fail "$name: files beside the list: $(beside "$name")"
  exit_by_menu "${pid[$name]}" || fail "$name: File > Exit did not end it"
done

# KORPLOT opened on a data file: the list it makes beside it, then Viewport
# OK with nothing touched.
name=made
list[made]=line.soc
mkdir -p "$dir/made"
write_two_port_file "$dir/made/line.s2p"
start "$korplot" "$dir/made" line.s2p
pid[made]=${pids[-1]}
made_list() { [ -s "$(file_of made)" ]; }
if until_true $long_wait has_window "${pid[made]}" && until_true $long_wait made_list &&
  open_viewport made; then
  cp "$(file_of made)" "$dir/made.as_made"
  grep -q -x -F $'#PointDrawFlag 1\r' "$dir/made.as_made" ||
    fail "made: the list made holds no one-value #PointDrawFlag line"
  before=$(inode_of made)
  press_in "$(viewport_window made)" Return
  until_true $long_wait no_viewport made || fail "made: Return did not close Viewport"
  if until_true $long_wait replaced made "$before"; then
    # Lines of the list as made that the save dropped or changed.
    changed=$(diff "$dir/made.as_made" "$(file_of made)" | grep '^<')
    [ -z "$changed" ] || fail "made: the first save changed lines it did not change: $changed"
  else
    fail "made: Viewport OK saved nothing"
  fi
else
  fail "made: no list made, or Viewport did not open"
fi
exit_by_menu "${pid[made]}" || fail "made: File > Exit did not end it"

fail_with_logs "$dir/korlobe/out.txt" "$dir/korplot/out.txt" "$dir/made/out.txt"
echo "PASSED"
