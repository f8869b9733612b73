# The part of the graph viewers' whole-program tests that every script
# shares: failures counted, started programs ended at exit, waits bounded by
# wall time (however slowly a loaded machine runs the checks). Sourced, not
# run.
export QT_QPA_PLATFORM=xcb
failures=0
pids=()
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
# With failures, shows the programs' logs given and ends the test.
fail_with_logs() {
  [ "$failures" -eq 0 ] && return 0
  local log
  for log in "$@"; do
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

# Exits 77 (skipped) unless there is an X display and every tool named.
skip_unless_ready() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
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
# The main window of pid: the first visible one with a title (a wait
# window that is closing has none, and keys sent to it are lost).
window_of() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    if [ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ]; then
      echo "$window"
      return
    fi
  done
}
visible_count() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(visible_count "$1")" -gt "$2" ]; }
changed_since() { [ -f "$1" ] && [ "$(stat -c %y "$1")" != "$2" ]; }
both_exist() { [ -f "$1" ] && [ -f "$2" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
has_window() { [ -n "$(window_of "$1")" ]; }
# Only the main window shows (KORLOBE's wait window, up while the first
# pattern is computed, takes the keys meant for the menu).
settled() { [ "$(visible_count "$1")" = 1 ]; }
# File > Exit by real keys, once the File menu shows; a key lost while the
# window is still starting is pressed again.
exit_by_menu() {
  local pid=$1 window before attempt
  for ((attempt = 0; attempt < 10; attempt++)); do
    until_true 10 settled "$pid"
    window=$(window_of "$pid")
    [ -n "$window" ] || break
    before=$(visible_count "$pid")
    timeout 10 xdotool windowfocus --sync "$window" key alt+f 2>/dev/null || continue
    if until_true 3 more_windows_than "$pid" "$before"; then
      xdotool key x 2>/dev/null
      until_true 10 gone "$pid" && return 0
    fi
    # A menu that came late is closed before the keys are pressed again.
    xdotool key Escape 2>/dev/null
    sleep 0.3
  done
  until_true 1 gone "$pid"
}
# The main window of pid: the one whose title names a document.
document_window() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    case "$(xdotool getwindowname "$window" 2>/dev/null)" in
      *" - ["*"]") echo "$window" && return ;;
    esac
  done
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
