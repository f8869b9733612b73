# What every whole-program test script shares: failures counted, started
# programs ended at exit, and waits for a state (a window shown, the
# keyboard focus taken, a title changed, a file written) bounded by wall
# time. A bound only ends a test that failed, so it is far above what a
# loaded machine needs; no key is pressed after a fixed pause. Sourced, not
# run: source "$(dirname "${BASH_SOURCE[0]}")/<up>/scripts/program-test-harness.sh".
export QT_QPA_PLATFORM=xcb
# The program scripts' own X server runner.
xvfb_run="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xvfb-run-own"
# The bound of a wait, in seconds.
wait_bound=${wait_bound:-120}
failures=0
pids=()
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
# With failures, shows the programs' logs given and ends the test.
fail_with_logs() {
  [ "$failures" -eq 0 ] && return 0
  local log
  for log in "$@"; do
    [ -s "$log" ] || continue
    echo "== $log"
    cat "$log"
  done
  exit 1
}
trap finish EXIT

# program folder file: started in folder with a profile of its own.
start() {
  (cd "$2" && XDG_CONFIG_HOME="$2/config" exec "$1" "$3") >>"$2/out.txt" 2>&1 &
  pids+=($!)
}
# pid: ended and waited for.
stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Exits 77 (skipped) unless every tool named is installed.
skip_without() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
}
# Exits 77 (skipped) unless there is an X display and every tool named.
skip_unless_ready() {
  skip_without "$@"
  if [ -z "${DISPLAY:-}" ]; then
    echo "SKIPPED: no X display (run under xvfb-run -a)"
    exit 77
  fi
}

# fresh_folder path: made anew and empty; prints its real path.
fresh_folder() {
  rm -rf "$1" && mkdir -p "$1" && realpath "$1"
}

# until_true seconds command...: true as soon as the command is.
until_true() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}
# A file's content is in: the file exists and holds more than nothing.
has_content() { [ -s "$1" ]; }
# The file holds a line that matches the pattern (grep's).
holds_line() { grep -q -- "$2" "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }
changed_since() { [ -f "$1" ] && [ "$(stat -c %y "$1")" != "$2" ]; }
both_exist() { [ -f "$1" ] && [ -f "$2" ]; }
# file: true once the clock has passed the file's time by more than a tick
# of the file system's coarser clock, so that a rewrite gives it another.
after_the_clock_passes() {
  local stamp
  stamp=$(stat -c %.9Y "$1" 2>/dev/null) || return 0
  until_true 10 clock_passed "$stamp"
}
clock_passed() { awk -v now="$(date +%s.%N)" -v then="$1" 'BEGIN { exit !(now > then + 0.05) }'; }
# mask_has MASK NUMBER: the hexadecimal signal mask holds signal NUMBER.
mask_has() { (((0x$1 >> ($2 - 1)) & 1)); }
# status_mask PID-or-TASK-PATH FIELD: the field's mask in that status file.
status_mask() { awk -v f="$2:" '$1 == f { print $2 }' "$1/status" 2>/dev/null; }
# pid number: the process has taken signal number sent to it (it no longer
# waits in the process's pending set).
signal_taken() {
  local mask
  mask=$(status_mask "/proc/$1" ShdPnd) && [ -n "$mask" ] && ! mask_has "$mask" "$2"
}

# The visible windows of pid.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
visible_count() { windows_of "$1" | wc -l; }
count_is() { [ "$(visible_count "$1")" -eq "$2" ]; }
more_windows_than() { [ "$(visible_count "$1")" -gt "$2" ]; }
# The main window of pid: the first visible one with a title (a wait
# window that is closing has none, and keys sent to it are lost).
window_of() {
  local window
  for window in $(windows_of "$1"); do
    if [ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ]; then
      echo "$window"
      return
    fi
  done
}
has_window() { [ -n "$(window_of "$1")" ]; }
# The visible windows of pid named exactly name. A name of a window is
# read one by one: a search by name misses boxes titled by _NET_WM_NAME.
windows_named() {
  local window
  for window in $(windows_of "$1"); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$2" ] && echo "$window"
  done
}
has_named() { [ -n "$(windows_named "$1" "$2")" ]; }
lacks_named() { [ -z "$(windows_named "$1" "$2")" ]; }
# The print dialog of pid ("Print"): one shows, or none.
print_dialog_open() { [ "$(windows_named "$1" Print | wc -l)" = 1 ]; }
print_dialog_closed() { lacks_named "$1" Print; }
# Ctrl+P to the main window of pid until the print dialog shows (a key lost
# while the window starts, or on a busy machine, is pressed again); false
# when it never does.
open_print_dialog() {
  local pid=$1 attempt
  for ((attempt = 0; attempt < 12; attempt++)); do
    # A dialog that came after the last wait is the one asked for.
    until_true "$wait_bound" settled_or_printing "$pid" || return 1
    print_dialog_open "$pid" && return 0
    keys_to "$(window_of "$pid")" ctrl+p
    until_true 10 print_dialog_open "$pid" && return 0
  done
  return 1
}
settled_or_printing() { settled "$1" || print_dialog_open "$1"; }
# The print dialog of pid, focused.
focus_print_dialog() {
  local window
  window=$(windows_named "$1" Print | head -1)
  [ -n "$window" ] && timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
}
# Only the main window shows (KORLOBE's wait window, up while the first
# pattern is computed, takes the keys meant for the menu).
settled() { [ "$(visible_count "$1")" = 1 ]; }
# The main window of pid: the one whose title names a document.
document_window() {
  local window
  for window in $(windows_of "$1"); do
    case "$(xdotool getwindowname "$window" 2>/dev/null)" in
      *" - ["*"]") echo "$window" && return ;;
    esac
  done
}
# The first visible window of pid whose title holds text.
window_titled_with() {
  local window
  for window in $(windows_of "$1"); do
    case "$(xdotool getwindowname "$window" 2>/dev/null)" in
      *"$2"*) echo "$window" && return ;;
    esac
  done
}
has_window_titled_with() { [ -n "$(window_titled_with "$1" "$2")" ]; }
# window text: the window's title holds text.
title_holds() { xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2"; }
has_document_window() { [ -n "$(document_window "$1")" ]; }
no_document_window() { [ -z "$(document_window "$1")" ]; }
# pid's document window is titled with the end given ("[copy.soc]").
title_ends_with() {
  local title
  title=$(xdotool getwindowname "$(document_window "$1")" 2>/dev/null) || return 1
  [[ "$title" == *"$2" ]]
}
# The names of the visible windows of pid, for a failure's report.
show_windows() {
  local window
  echo "windows of $1:"
  for window in $(windows_of "$1"); do
    echo "  '$(xdotool getwindowname "$window" 2>/dev/null)'"
  done
}

# The keyboard focus is in window (the top-level window xdotool finds).
holds_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# window: given the keyboard focus, and true once it holds it. There is no
# window manager: a window that closes hands the focus on in its own time,
# so the focus is checked, not assumed.
focus() {
  [ -n "$1" ] || return 1
  timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null
  until_true 10 holds_focus "$1"
}
# window keys...: pressed once window holds the focus.
keys_to() {
  local window=$1
  shift
  focus "$window" && timeout 30 xdotool key --delay 20 "$@"
}
# window text: typed once window holds the focus, and true when it still
# held it at the end (keys that went elsewhere are typed again by the
# caller).
type_to() {
  focus "$1" && timeout 60 xdotool type --delay 10 "$2" && holds_focus "$1"
}

# pid window open-key keys...: a menu opened by open-key in window (the
# keys pressed again when the menu did not show), then keys pressed in it.
menu_keys() {
  local pid=$1 window=$2 open=$3 before attempt
  shift 3
  before=$(visible_count "$pid")
  for ((attempt = 0; attempt < 5; attempt++)); do
    keys_to "$window" "$open" || continue
    if until_true 10 more_windows_than "$pid" "$before"; then
      [ $# -eq 0 ] || timeout 30 xdotool key --delay 20 "$@"
      return
    fi
    timeout 10 xdotool key Escape
  done
  return 1
}
# pid: the File menu opened by real keys in its document window (a key lost
# while a wait window held the focus is pressed again); false when it never
# showed. The menu is a window named after the program, and no other.
menu_open() {
  count_is "$1" 2 && has_named "$1" "$(basename "$(readlink /proc/"$1"/exe)")"
}
open_file_menu() {
  local pid=$1 attempt
  for ((attempt = 0; attempt < wait_bound / 10; attempt++)); do
    # Not while a wait window is up: it takes the focus.
    until_true 10 count_is "$pid" 1 || continue
    focus "$(document_window "$pid")" || continue
    # On a loaded machine an Alt+F that meets the window's reloads can still
    # go unanswered; Alt alone, then F, is the user's other way in.
    if ((attempt % 2 == 0)); then
      timeout 10 xdotool key alt+f
    else
      timeout 10 xdotool key alt && timeout 10 xdotool key f
    fi
    until_true 10 menu_open "$pid" && return 0
    timeout 10 xdotool key Escape Escape
    until_true 10 count_is "$pid" 1
  done
  show_windows "$pid"
  return 1
}
# pid key state...: File > key by real keys until the state holds. A wait
# window that comes up while the menu is open closes it and takes the key:
# the command is then given again.
file_command_until() {
  local pid=$1 key=$2 attempt
  shift 2
  for ((attempt = 0; attempt < 4; attempt++)); do
    if open_file_menu "$pid"; then
      timeout 10 xdotool key "$key"
    fi
    until_true 30 "$@" && return 0
  done
  return 1
}
# The main window of pid opens its File menu and closes it again: its loop
# has run past the keys pressed before.
answers() {
  open_file_menu "$1" || return 1
  # The second Escape takes the menu bar out of its keyboard mode.
  timeout 10 xdotool key Escape
  until_true $wait_bound count_is "$1" 1 && timeout 10 xdotool key Escape
}
# pid: KORLOBE's or KORPLOT's Characteristics shown by Ctrl+D (pressed
# again when it does not show) and closed by Escape: the program has done
# the work before (a load, a reload and its wait window) and answers. No
# file check reloads while the dialog is open, so no wait window takes the
# Escape.
plot_window_answers() {
  local pid=$1 attempt window
  for ((attempt = 0; attempt < 10; attempt++)); do
    until_true "$wait_bound" count_is "$pid" 1 || return 1
    keys_to "$(document_window "$pid")" ctrl+d || continue
    until_true 10 has_named "$pid" Characteristics && break
  done
  for ((attempt = 0; attempt < 5; attempt++)); do
    window=$(windows_named "$pid" Characteristics | head -1)
    [ -n "$window" ] || return 1
    keys_to "$window" Escape
    until_true 10 lacks_named "$pid" Characteristics && return 0
  done
  return 1
}
# pid window count: the dialog window has taken its keys: it is gone, or
# a question over it raised pid's visible windows above count.
dialog_took_keys() {
  ! windows_of "$1" | grep -qx "$2" || more_windows_than "$1" "$3"
}
# pid name text: typed into pid's dialog titled name and taken with Return;
# typed again while the dialog stays as it was (keys that came while the
# focus was still on its way to the dialog are lost). False when it stays.
type_into_dialog() {
  local pid=$1 name=$2 text=$3 window count attempt
  for ((attempt = 0; attempt < 5; attempt++)); do
    window=$(windows_named "$pid" "$name" | head -1)
    [ -z "$window" ] && return 0
    count=$(visible_count "$pid")
    keys_to "$window" ctrl+a || continue
    type_to "$window" "$text" || continue
    keys_to "$window" Return || continue
    until_true 30 dialog_took_keys "$pid" "$window" "$count" && return 0
  done
  return 1
}
# File > Exit by real keys, once the File menu shows; a key lost while the
# window is still starting is pressed again.
exit_by_menu() {
  local pid=$1 window before attempt
  for ((attempt = 0; attempt < 10; attempt++)); do
    until_true 30 settled "$pid"
    window=$(window_of "$pid")
    [ -n "$window" ] || break
    before=$(visible_count "$pid")
    keys_to "$window" alt+f || continue
    if until_true 10 more_windows_than "$pid" "$before"; then
      xdotool key x 2>/dev/null
      until_true 30 gone "$pid" && return 0
    fi
    # A menu that came late is closed before the keys are pressed again.
    xdotool key Escape 2>/dev/null
    until_true 10 settled "$pid"
  done
  until_true 1 gone "$pid"
}

# A two-port touchstone file KORPLOT opens ($1).
write_two_port_file() {
  printf '! two ports\r\n# GHZ S RI R 50\r\n1 0.1 0 0.9 0 0.9 0 0.1 0\r\n2 0.1 0 0.9 0 0.9 0 0.1 0\r\n' >"$1"
}
# An emitter file of two emitters 150 mm apart at 1 GHz KORLOBE opens ($1).
write_two_emitter_file() {
  {
    printf 'Frequence = 1 Ghz;\r\nN = 2;\r\n1.\r\n'
    printf '1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n'
    printf '2   X = 150 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n'
  } >"$1"
}
# make_socket PATH: a socket node at PATH (python3), bound by its name in
# its folder: a whole path may be longer than a socket address holds.
make_socket() {
  python3 -c 'import os, socket, sys
os.chdir(os.path.dirname(os.path.abspath(sys.argv[1])))
socket.socket(socket.AF_UNIX).bind(os.path.basename(sys.argv[1]))' "$1"
}
# viewer_case NAME FOLDER: one of the three viewers ($korplot, $korlobe,
# $ornavux) with what it shows: sets $program, $file (the file written into
# FOLDER for it to show; none for Ornavux) and $preload (for env: Ornavux's
# LD_PRELOAD from KOR_ORNAVUX_PRELOAD, the sanitizer build's GL driver).
viewer_case() {
  file=() preload=()
  case "$1" in
    KORPLOT)
      program=$korplot file=(line.s2p)
      write_two_port_file "$2/line.s2p"
      ;;
    KORLOBE)
      program=$korlobe file=(ula8.DAT)
      write_two_emitter_file "$2/ula8.DAT"
      ;;
    Ornavux) program=$ornavux preload=(${KOR_ORNAVUX_PRELOAD:+"LD_PRELOAD=$KOR_ORNAVUX_PRELOAD"}) ;;
  esac
}
# example_for steps extra-sed: the task $example with TIME 0; steps; and the
# edits of extra-sed; fails when the example has no TIME 0; 2; line.
example_for() {
  local text
  text="$(sed "s/^TIME 0; 2;/TIME 0; $1;/;$2" "$example")"
  grep -q "^TIME 0; $1;" <<<"$text" || {
    echo "the example has no TIME 0; 2; line" >&2
    return 1
  }
  printf '%s\n' "$text"
}
# A viewer pid sent the termination signals ends within bound seconds with
# code 0 (as File > Exit) and leaves no temporary or pattern file in folder;
# label names it in the failures.
expect_clean_end() {
  local pid=$1 label=$2 folder=$3 bound=$4 code=0 left
  if ! until_true "$bound" gone "$pid"; then
    fail "$label: still running $bound s after the signals"
    return 1
  fi
  wait "$pid" || code=$?
  [ "$code" = 0 ] || fail "$label: exit code $code (File > Exit gives 0)"
  left=$(cd "$folder" && ls -A | grep -e '~\$KorTmp\$~' -e '~~tempDia' -e '_Temp[0-9]')
  [ -z "$left" ] || fail "$label: left $(echo $left)"
}
