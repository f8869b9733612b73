#!/usr/bin/env bash
# File > Print to a file in the four window programs, by real keys (Ctrl+P,
# Return) with the print dialog's own proposal, print.pdf in $HOME: a FIFO
# that nobody reads, a folder, a socket or a block device there is refused
# with the program's message while the dialog stays open, and the program
# keeps answering (Escape closes the dialog, SIGTERM ends it); a link to a
# regular file is followed (after the question whether to overwrite it), a
# dangling link's file is made. Each node is left as it was. A print that
# cannot be written whole (a file-size limit, prlimit --fsize) is said in
# the program's message and the print made before at the name stays
# byte-identical; a full temporary folder (TMPDIR on a full tmpfs, mounted
# when run as root) takes no part in a print, which is written whole. No
# print server is reachable, so the dialog offers the file only.
# Run under xvfb-run -a. Every wait is bounded.
# Usage: print_to_file_programs.sh KORPLOT KORLOBE Ornavux kor_vxx example.tpl scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
programs=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")")
example=$(realpath "$5")
dir=$6

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool python3 stat mkfifo prlimit cmp

# A tmpfs a run before left mounted (it was killed) goes first.
for mounted in $(awk '{print $2}' /proc/mounts | grep "^$(realpath -m "$dir")/"); do
  umount "$mounted"
done
dir=$(fresh_folder "$dir") || exit 1

cases=(fifo folder socket dangling linked limited)
if [ "$(id -u)" = 0 ]; then
  cases+=(block)
else
  echo "not root: the block device case is skipped"
fi
# A tmpfs of 8 kB, filled, for TMPDIR.
mounts=()
if [ "$(id -u)" = 0 ] && mkdir -p "$dir/probe" && mount -t tmpfs -o size=8k tmpfs "$dir/probe" 2>/dev/null; then
  umount "$dir/probe"
  cases+=(full_temp)
else
  echo "SKIPPED: the full temporary folder case (mounting a tmpfs needs root)"
fi
rmdir "$dir/probe" 2>/dev/null
unmount_all() {
  local folder
  for folder in "${mounts[@]}"; do umount "$folder" 2>/dev/null; done
}
trap 'finish; unmount_all' EXIT

# Bound of each wait, in seconds; it only ends a run that failed.
bound=$wait_bound

# The file each program shows: an S-matrix, eight emitters, a field frame
# of 4 x 3 values, a task.
write_input() {
  local folder=$1 i
  case "$2" in
    KORPLOT)
      write_two_port_file "$folder/line.s2p"
      echo line.s2p
      ;;
    KORLOBE)
      {
        printf 'Frequence = 1 Ghz;\r\nN = 8;\r\n1.\r\n'
        for ((i = 1; i <= 8; i++)); do
          printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
        done
      } >"$folder/ula8.DAT"
      echo ula8.DAT
      ;;
    Ornavux)
      {
        printf '#KOR_GraphicsOutputFieldFile FormVer2.0 2000 \r\n#KORGROFLD_nT 17\r\n'
        printf '#KORGROFLD_Time 2.5e-10\r\n#KORGROFLD_Delta 0.001\r\n#KORGROFLD_Xmin 0\r\n'
        printf '#KORGROFLD_Ymin 0\r\n#KORGROFLD_Accuracy 8\r\n#KORGROFLD_LongUnit mm 0.001\r\n'
        printf '#KORGROFLD_TimeUnit ns 1e-09\r\n#KORGROFLD_nX 4\r\n#KORGROFLD_nY 3'
        # Rows of doubles: 1.0 and 2.0 by turns.
        for ((i = 0; i < 3; i++)); do
          printf '\r\n'
          printf '\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\0\x40%.0s' 1 2
        done
      } >"$folder/field.ex"
      echo field.ex
      ;;
    kor_vxx)
      cp "$example" "$folder/line.tpl"
      echo line.tpl
      ;;
  esac
}

# Under the limit each program starts (its settings and lists may fail to
# be written, as they may under any limit); its PDF is longer.
limit=1000

plant() {
  case "$1" in
    limited | full_temp) printf '%%PDF-1.4 a print of before\n' >"$2" && cp "$2" "$2.before" ;;
    fifo) mkfifo "$2" ;;
    folder) mkdir -p "$2/kept" ;;
    socket) make_socket "$2" ;;
    block) mknod "$2" b 7 200 ;;
    dangling) ln -s elsewhere/printed.pdf "$2" && mkdir "$(dirname "$2")/elsewhere" ;;
    linked)
      mkdir "$(dirname "$2")/elsewhere"
      echo old >"$(dirname "$2")/elsewhere/printed.pdf"
      ln -s elsewhere/printed.pdf "$2"
      ;;
  esac
}
node_state() { stat -c '%F %i %t:%T %s %Y' "$1"; }
visible_exactly() { [ "$(visible_count "$1")" = "$2" ]; }
is_pdf() { [ -f "$1" ] && [ "$(head -c 4 "$1")" = "%PDF" ]; }
# A PDF as its reader takes it: "%%EOF" at its end, and the offset after
# "startxref" names where its table of objects begins.
whole_pdf() {
  python3 - "$1" <<'END'
import re, sys
data = open(sys.argv[1], "rb").read()
found = re.search(rb"startxref\s+(\d+)\s+%%EOF\s*$", data)
sys.exit(0 if data.startswith(b"%PDF") and found and
         data[int(found.group(1)):].startswith(b"xref") else 1)
END
}
# The program's message over the main window, once the dialog and its
# question have gone.
message_shown() { print_dialog_closed "$1" && visible_exactly "$1" 2; }
# The window of pid in front: neither its main window nor the print dialog
# (a question or a message).
front_window() {
  local window main dialog
  main=$(window_of "$1")
  dialog=$(windows_named "$1" Print | head -1)
  for window in $(windows_of "$1"); do
    [ "$window" != "$main" ] && [ "$window" != "$dialog" ] && echo "$window" && return
  done
}
# pid key: pressed in the print dialog once it holds the focus.
press_in_dialog() { keys_to "$(windows_named "$1" Print | head -1)" "$2"; }
# pid key: pressed in the window in front once it holds the focus.
press_in_front() { keys_to "$(front_window "$1")" "$2"; }

# One program and one kind of node at print.pdf; a failure is counted.
check_case() {
  local program=$1 kind=$2 name run file pid before target linkBefore
  name=$(basename "$program")
  run="$dir/$name-$kind"
  mkdir -p "$run/config"
  file=$(write_input "$run" "$name")
  plant "$kind" "$run/print.pdf"
  before=$(node_state "$run/print.pdf")
  linkBefore=$(readlink "$run/print.pdf")
  target="$run/elsewhere/printed.pdf"
  mkdir -p "$run/tmp" && mkdir -m 700 "$run/runtime"
  local limiter=()
  case "$kind" in
    limited) limiter=(prlimit --fsize=$limit --) ;;
    full_temp)
      mount -t tmpfs -o size=8k tmpfs "$run/tmp" && mounts+=("$run/tmp")
      head -c 8192 /dev/zero >"$run/tmp/filler"
      ;;
  esac
  # The console goes through a pipe: the limit would cut a file there.
  (cd "$run" && HOME="$run" XDG_CONFIG_HOME="$run/config" CUPS_SERVER="$run/no-print-server" \
    TMPDIR="$run/tmp" \
    XDG_RUNTIME_DIR="$run/runtime" exec "${limiter[@]}" "$program" "$file") > >(cat >"$run/out.txt") 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! open_print_dialog "$pid"; then
    fail "$name, $kind: Ctrl+P showed no print dialog"
  else
    local windows
    windows=$(visible_count "$pid")
    press_in_dialog "$pid" Return
    case "$kind" in
      dangling)
        until_true $bound print_dialog_closed "$pid" || fail "$name, $kind: the dialog stayed open"
        until_true $bound is_pdf "$target" || fail "$name, $kind: no PDF made at the link's file"
        ;;
      linked)
        # The dialog's question whether to overwrite the file: Yes.
        if until_true $bound more_windows_than "$pid" "$windows"; then
          press_in_front "$pid" y
          until_true $bound print_dialog_closed "$pid" || fail "$name, $kind: the dialog stayed open"
          until_true $bound is_pdf "$target" || fail "$name, $kind: the link's file was not printed"
        else
          fail "$name, $kind: no question whether to overwrite the file"
        fi
        ;;
      limited | full_temp)
        if until_true $bound more_windows_than "$pid" "$windows"; then
          press_in_front "$pid" y
          until_true $bound print_dialog_closed "$pid" || fail "$name, $kind: the dialog stayed open"
        else
          fail "$name, $kind: no question whether to overwrite the file"
        fi
        if [ "$kind" = limited ]; then
          if until_true $bound message_shown "$pid"; then
            press_in_front "$pid" Return
            until_true $bound visible_exactly "$pid" 1 || fail "$name, $kind: the message stayed"
          else
            fail "$name, $kind: a print cut short was not said"
          fi
        else
          until_true $bound whole_pdf "$run/print.pdf" ||
            fail "$name, $kind: no whole PDF printed ($(stat -c %s "$run/print.pdf") bytes)"
          visible_exactly "$pid" 1 || fail "$name, $kind: a message on a print written whole"
        fi
        ;;
      *)
        # The program's message over the dialog (the dialog's own ones are
        # named as it is).
        if until_true $bound more_windows_than "$pid" "$windows"; then
          print_dialog_open "$pid" || fail "$name, $kind: the dialog's own message, not the program's"
          press_in_front "$pid" Return
          until_true $bound visible_exactly "$pid" "$windows" || fail "$name, $kind: the message stayed"
          print_dialog_open "$pid" || fail "$name, $kind: the dialog closed on a refused name"
          press_in_dialog "$pid" Escape
          until_true $bound print_dialog_closed "$pid" || fail "$name, $kind: Escape left the dialog open"
        else
          fail "$name, $kind: no message (the window does not answer)"
        fi
        ;;
    esac
  fi
  kill -TERM "$pid" 2>/dev/null
  if ! until_true $bound gone "$pid"; then
    fail "$name, $kind: still running $bound s after SIGTERM"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  case "$kind" in
    dangling | linked)
      [ -L "$run/print.pdf" ] && [ "$(readlink "$run/print.pdf")" = "$linkBefore" ] ||
        fail "$name, $kind: the link at print.pdf was replaced"
      ;;
    limited)
      cmp -s "$run/print.pdf" "$run/print.pdf.before" ||
        fail "$name, $kind: the print of before was changed ($(stat -c %s "$run/print.pdf") bytes)"
      ;;
    full_temp) ;;
    *) [ "$(node_state "$run/print.pdf")" = "$before" ] || fail "$name, $kind: the node changed" ;;
  esac
  local leftover
  leftover=$(find "$run" \( -name '*.tmp*' -o -name '*~$KorTmp$~*' \) -print -quit)
  [ -z "$leftover" ] || fail "$name, $kind: left $leftover"
  leftover=$(find "$run/tmp" -mindepth 1 ! -name filler -print -quit)
  [ -z "$leftover" ] || fail "$name, $kind: left $leftover in the temporary folder"
  [ "$kind" != full_temp ] || umount "$run/tmp"
}

for program in "${programs[@]}"; do
  for kind in "${cases[@]}"; do
    check_case "$program" "$kind"
  done
done

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do
    [ -s "$log" ] || continue
    echo "== $log"
    cat "$log"
  done
  exit 1
fi
echo "print to a file in every program: nothing blocked, every node as it was"
