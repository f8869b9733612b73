#!/usr/bin/env bash
# KORLOBE and KORPLOT keep what another program writes into their list and
# what the user types (run under xvfb-run -a), with real key presses
# through xdotool and real file operations on the list:
# - the list rewritten by an editor (renamed over) just before Ctrl+D: a
#   name typed in Characteristics is saved and the editor's line stays;
# - a line appended while Characteristics is open, over a file check: OK
#   keeps it and saves the name typed;
# - keys rewritten in place in the list: after the file check the next
#   zoom keeps them, and the note at the end of a key line, and saves its
#   own range;
# - rows left alone while another program edits the list are no edits,
#   though one names a file in bytes that are no UTF-8 and one has a drawing
#   flag of 2: the other program's edit and removal stand;
# - the list removed, or emptied by an editor that writes it a moment
#   later, while Characteristics is open: the name typed (and a zoom while
#   it is gone) is saved once onto the list when it is back.
# The lists' own names are no UTF-8 either, given on the command line.
# Both programs run side by side, so each file check is waited for once,
# each on an X server of its own: a wait window that one program shows
# takes the focus of its own server only, never the keys typed into the
# other.
# Every wait is for a state (but for the time over a file check that
# nothing outside shows); its bound only ends a test that failed.
# Usage: list_edits_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool sed grep
# KORLOBE keeps the server the test was started on; the test goes on on a
# server of KORPLOT's own.
if [ -z "${KORLOBE_DISPLAY:-}" ]; then
  KORLOBE_DISPLAY=$DISPLAY exec "$xvfb_run" \
    -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" "$@"
fi

rm -rf "$dir"
mkdir -p "$dir/korlobe" "$dir/korplot"

long_wait=60
# More than the file timer's 10 s: a check has run since. Waited for only
# where nothing outside shows the check.
past_a_file_check=13

# Per program: its folder, list, signature, and the Tab presses from the
# dialog's first field to the first row's graph name.
names=(korlobe korplot)
declare -A program=([korlobe]=$korlobe [korplot]=$korplot)
declare -A list=([korlobe]=$'l\xe9.dop' [korplot]=$'l\xe9.soc')
declare -A signature=([korlobe]='#KORGROTS' [korplot]='#KORPLOT')
declare -A tabs_to_name=([korlobe]=2 [korplot]=6)
declare -A display=([korlobe]=$KORLOBE_DISPLAY [korplot]=$DISPLAY)
declare -A pid
# xdotool on the server of name, bounded in time.
xdo() {
  local name=$1
  shift
  DISPLAY=${display[$name]} timeout 10 xdotool "$@"
}

file_of() { echo "$dir/$1/${list[$1]}"; }
# The graphs of the list are files that do not exist: each loads at once
# as a graph with an error name.
for name in "${names[@]}"; do
  printf '%s\r\n#nYType 0 ! Y as agreed with the team\r\n#Ymin 0\r\n#Ymax 1\r\n#nAFlagY 0\r\n%s' \
    "${signature[$name]}" $'a.x A 1 1 1 1 1\r\ncaf\xe9.x LAT 1 1 1 1 1\r\nb.x B 2 1 1 1 1\r\n' \
    >"$(file_of "$name")"
  (cd "$dir/$name" && DISPLAY=${display[$name]} XDG_CONFIG_HOME="$dir/$name/config" \
    exec "${program[$name]}" "${list[$name]}") \
    >"$dir/$name/out.txt" 2>&1 &
  pid[$name]=$!
  pids+=($!)
done

# The window of name titled t (exactly t, or containing t with contains).
window_titled() {
  local name=$1 title=$2 how=${3:-exact} window text
  for window in $(xdo "$name" search --onlyvisible --pid "${pid[$name]}" 2>/dev/null); do
    text=$(xdo "$name" getwindowname "$window" 2>/dev/null)
    if [ "$how" = exact ] && [ "$text" = "$title" ]; then echo "$window"; return; fi
    if [ "$how" = contains ] && [[ "$text" == *"$title"* ]]; then echo "$window"; return; fi
  done
}
# The title shows the list's name as far as it decodes: matched by its end.
main_window() { window_titled "$1" ".${list[$1]##*.}]" contains; }
dialog_window() { window_titled "$1" Characteristics; }
has_main() { [ -n "$(main_window "$1")" ]; }
has_dialog() { [ -n "$(dialog_window "$1")" ]; }
no_dialog() { [ -z "$(dialog_window "$1")" ]; }
# No wait window in front of the main window of name (KORLOBE's progress
# display, KORPLOT's plain one).
settled_on() {
  has_main "$1" && [ -z "$(window_titled "$1" "PLEASE WAIT" contains)" ] &&
    [ -z "$(window_titled "$1" "Please wait" contains)" ]
}
# press_in name window keys...
press_in() {
  local name=$1 window=$2
  shift 2
  [ -n "$window" ] && xdo "$name" windowfocus --sync "$window" key --delay 50 "$@"
}
# Bytes, whatever the locale: the lists hold names that are no UTF-8.
holds() { LC_ALL=C grep -qF -- "$2" "$(file_of "$1")"; }
# A failure of the program of name, with what its windows show, where its
# keyboard is and what its list holds at that moment.
fail_on() {
  local name=$1 window
  fail_on "$name" "$2"
  echo "  windows of $name:"
  for window in $(xdo "$name" search --onlyvisible --pid "${pid[$name]}" 2>/dev/null); do
    echo "    '$(xdo "$name" getwindowname "$window" 2>/dev/null)'"
  done
  echo "  focus: '$(xdo "$name" getwindowfocus getwindowname 2>/dev/null)'"
  echo "  list:"
  LC_ALL=C cat -v "$(file_of "$name")" 2>&1 | sed 's/^/    /'
}
# Characteristics open on name: true once it shows (a key lost on a busy
# machine is pressed again).
open_characteristics() {
  local name=$1 attempt
  for ((attempt = 0; attempt < 10; attempt++)); do
    until_true $long_wait settled_on "$name" || return 1
    press_in "$name" "$(main_window "$name")" ctrl+d
    until_true 5 has_dialog "$name" && return 0
  done
  return 1
}
# The program of name opens its File menu and closes it again: the work of
# the keys before (an OK and the reloads it starts, each perhaps with a
# wait window that takes keys) is done.
answers_on() { DISPLAY=${display[$1]} answers "${pid[$1]}"; }
# Types text into the first row's graph name and presses OK (Enter).
type_name() {
  local name=$1 text=$2 window keys=()
  window=$(dialog_window "$name")
  for ((k = 0; k < ${tabs_to_name[$name]}; k++)); do keys+=(Tab); done
  press_in "$name" "$window" "${keys[@]}" || return 1
  xdo "$name" windowfocus --sync "$window" type --delay 50 "$text" || return 1
  press_in "$name" "$window" Return
  until_true $long_wait no_dialog "$name"
}
# The same, and waits for the list to hold the name.
type_name_and_ok() {
  local name=$1 text=$2
  type_name "$name" "$text" || return 1
  # The reload after OK comes after the save and may show a wait window
  # that takes the focus: the program's next keys wait until it answers.
  until_true $long_wait holds "$name" "a.x $text 1"
  answers_on "$name"
}
# The list rewritten in place (same file, truncated and written again).
rewrite_in_place() {
  local file text
  file=$(file_of "$1")
  text=$(sed "$2" "$file")
  printf '%s\r\n' "$text" >"$file"
}

for name in "${names[@]}"; do
  until_true $long_wait settled_on "$name" || fail_on "$name" "showed no window for its list"
done

# 1. An editor's rewrite just before Ctrl+D; a name typed.
for name in "${names[@]}"; do
  file=$(file_of "$name")
  { cat "$file"; printf 'd.x D 1 1 1 1 1\r\n'; } >"$file.editor"
  mv "$file.editor" "$file"
  if ! open_characteristics "$name"; then
    fail_on "$name" "Characteristics did not open"
  elif ! type_name_and_ok "$name" Typed; then
    fail_on "$name" "OK in Characteristics did not save the name typed"
  fi
done
for name in "${names[@]}"; do
  until_true $long_wait holds "$name" "a.x Typed 1" || fail_on "$name" "the typed name was not saved"
  holds "$name" "d.x D 1 " || fail_on "$name" "the editor's line was dropped by the dialog's OK"
done

# 2. A line appended while Characteristics is open, over a file check.
for name in "${names[@]}"; do
  open_characteristics "$name" || fail_on "$name" "Characteristics did not open a second time"
done
for name in "${names[@]}"; do printf 'c.x C 1 1 1 1 1\r\n' >>"$(file_of "$name")"; done
# A check under the dialog shows nothing outside; too short a wait only
# makes the case weaker (OK then reads the line first).
sleep $past_a_file_check
for name in "${names[@]}"; do
  if ! has_dialog "$name"; then
    fail_on "$name" "Characteristics closed by itself"
  elif ! type_name_and_ok "$name" Late; then
    fail_on "$name" "OK in Characteristics did not save the second name typed"
  fi
done
for name in "${names[@]}"; do
  until_true $long_wait holds "$name" "a.x Late 1" || fail_on "$name" "the second name was not saved"
  holds "$name" "c.x C 1 " || fail_on "$name" "the line appended under the dialog was dropped"
  holds "$name" "d.x D 1 " || fail_on "$name" "the editor's line was lost later"
done

# 3. Keys rewritten in place, a file check, then Zoom +Y (Y 0..1 becomes
# 0.25..0.75).
for name in "${names[@]}"; do
  until_true $long_wait settled_on "$name"
  rewrite_in_place "$name" 's/^#nYType 0/#nYType 4/; s/^#EditorFileName .*/#EditorFileName my-editor/'
done
# The check's reload writes nothing and need not show a wait window; too
# short a wait only makes the case weaker (the zoom's save then reads the
# keys first).
sleep $past_a_file_check
for name in "${names[@]}"; do
  until_true $long_wait settled_on "$name"
  press_in "$name" "$(main_window "$name")" y || fail_on "$name" "Zoom +Y was not pressed"
done
for name in "${names[@]}"; do
  until_true $long_wait holds "$name" "#Ymax 0.75" || fail_on "$name" "the zoom was not saved"
  holds "$name" "#nYType 4" || fail_on "$name" "the Y type typed into the list was written back"
  holds "$name" "#EditorFileName my-editor" || fail_on "$name" "the editor typed into the list was written back"
  holds "$name" "#nYType 4 ! Y as agreed with the team" || fail_on "$name" "the key's note was dropped"
done

# 4. Another program edits the Latin-1 row and removes the row of flag 2
# while Characteristics is open; the user types a name into row 1.
lines_with() { LC_ALL=C grep -cF -- "$2" "$(file_of "$1")"; }
for name in "${names[@]}"; do
  if ! open_characteristics "$name"; then
    fail_on "$name" "Characteristics did not open a third time"
    continue
  fi
  file=$(file_of "$name")
  sed $'s/^caf\xe9\\.x LAT 1 /caf\xe9.x LAT 0 /; /^b\\.x B 2 /d' "$file" >"$file.editor"
  mv "$file.editor" "$file"
  type_name_and_ok "$name" Alone || fail_on "$name" "OK did not save the name typed over the edit"
done
for name in "${names[@]}"; do
  [ "$(lines_with "$name" $'caf\xe9.x LAT')" = 1 ] && holds "$name" $'caf\xe9.x LAT 0 1 1 1 1' ||
    fail_on "$name" "the row left alone undid or doubled the other program's edit"
  holds "$name" "b.x B" && fail_on "$name" "the row left alone brought back a removed line"
done

# 5. The list moved away while Characteristics is open: OK and a zoom
# (Y 0.25..0.75 becomes 0.375..0.625) while it is gone, then the list back
# with a line another program added meanwhile.
for name in "${names[@]}"; do
  if ! open_characteristics "$name"; then
    fail_on "$name" "Characteristics did not open a fourth time"
    continue
  fi
  file=$(file_of "$name")
  mv "$file" "$file.away"
  type_name "$name" WhileGone || fail_on "$name" "OK with the list gone closed no dialog"
  # The reloads after OK, with the list gone, may show wait windows that
  # would take the key.
  answers_on "$name" || fail_on "$name" "the window does not answer after OK with the list gone"
  press_in "$name" "$(main_window "$name")" y || fail_on "$name" "Zoom +Y was not pressed with the list gone"
done
# The zoom is taken while the list is still gone.
for name in "${names[@]}"; do
  answers_on "$name" || fail_on "$name" "the window does not answer after Zoom +Y"
done
for name in "${names[@]}"; do
  file=$(file_of "$name")
  printf 'g.x G 1 1 1 1 1\r\n' >>"$file.away"
  mv "$file.away" "$file"
done
# The first file check that finds the list back saves onto it.
for name in "${names[@]}"; do
  until_true $long_wait holds "$name" "a.x WhileGone 1" || fail_on "$name" "the name typed while the list was gone was lost"
  [ "$(lines_with "$name" WhileGone)" = 1 ] || fail_on "$name" "the name typed while the list was gone was applied more than once"
  holds "$name" "g.x G 1 " || fail_on "$name" "the line added while the list was gone was dropped"
  holds "$name" "#Ymax 0.625" || fail_on "$name" "the zoom while the list was gone was lost"
done

# 6. The list emptied while Characteristics is open and written whole a
# moment after OK, as an editor does in place.
for name in "${names[@]}"; do
  if ! open_characteristics "$name"; then
    fail_on "$name" "Characteristics did not open a fifth time"
    continue
  fi
  file=$(file_of "$name")
  cp "$file" "$dir/$name/kept"
  : >"$file"
  type_name "$name" WhileEmpty || fail_on "$name" "OK with the list empty closed no dialog"
  # The list is written whole only once OK's work on the empty list is done.
  answers_on "$name" || fail_on "$name" "the window does not answer after OK with the list empty"
done
# Not where the dialog did not open: the list was not emptied there.
for name in "${names[@]}"; do
  [ -f "$dir/$name/kept" ] || continue
  { cat "$dir/$name/kept"; printf 'h.x H 1 1 1 1 1\r\n'; } >"$(file_of "$name")"
done
# The first file check that finds the list whole saves onto it.
for name in "${names[@]}"; do
  [ -f "$dir/$name/kept" ] || continue
  until_true $long_wait holds "$name" "a.x WhileEmpty 1" || fail_on "$name" "the name typed while the list was empty was lost"
  [ "$(lines_with "$name" WhileEmpty)" = 1 ] || fail_on "$name" "the name typed while the list was empty was applied more than once"
  holds "$name" "h.x H 1 " || fail_on "$name" "the editor's line was dropped"
  holds "$name" "g.x G 1 " || fail_on "$name" "an earlier line was lost"
  [ "$(lines_with "$name" "a.x ")" = 1 ] || fail_on "$name" "the first row's graph is listed more than once"
done

if [ "$failures" -ne 0 ]; then
  for name in "${names[@]}"; do
    echo "== $(file_of "$name")"
    cat "$(file_of "$name")"
    echo "== $dir/$name/out.txt"
    cat "$dir/$name/out.txt"
  done
  exit 1
fi
echo "passed"
