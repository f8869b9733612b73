#!/usr/bin/env bash
# KORLOBE and KORPLOT as a user runs them, on an X server (run under
# xvfb-run -a), with real key presses through xdotool:
# - the pattern's result and cache files exist after Ctrl+W and after the
#   file timer's reload;
# - a FIFO named on the command line (or as a list) leaves a window that
#   still answers after a file-time check has found it changed and read it
#   again (seen by the FIFO's open, through inotify).
# Every wait is for a state (a file written, a window shown, a menu open);
# its bound only ends a test that failed, so it is far above what a loaded
# machine needs.
# Usage: korlobe_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool stat mkfifo python3

rm -rf "$dir"
mkdir -p "$dir/pattern" "$dir/fifo_korlobe" "$dir/fifo_korplot"

# Bounds of the waits, in seconds.
long_wait=120
retry_wait=5

# Presses keys in the main window of pid.
press() {
  local pid=$1
  shift
  local window
  window=$(window_of "$pid")
  [ -n "$window" ] || return 1
  # --sync waits for the focus, which a window that is going never takes.
  timeout 10 xdotool windowfocus --sync "$window" key "$@"
}
# The window of pid (one given a FIFO) opens its File menu when asked: its
# loop runs. A key lost on a busy machine is pressed again.
window_answers() {
  local pid=$1 before attempt
  until_true $long_wait has_window "$pid" || return 1
  before=$(visible_count "$pid")
  for ((attempt = 0; attempt < long_wait / retry_wait; attempt++)); do
    press "$pid" alt+f || continue
    if until_true $retry_wait more_windows_than "$pid" "$before"; then
      press "$pid" Escape
      return 0
    fi
  done
  return 1
}
# folder log: every open of a file in folder is a line of its name in log
# from when the log holds "watching" (inotify through the C library).
watch_opens() {
  python3 - "$1" >"$2" <<'END' &
import ctypes, os, struct, sys
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init1(0)
IN_OPEN = 0x20
if fd < 0 or libc.inotify_add_watch(fd, sys.argv[1].encode(), IN_OPEN) < 0:
    sys.exit("inotify: " + os.strerror(ctypes.get_errno()))
print("watching", flush=True)
while True:
    data = os.read(fd, 65536)
    at = 0
    while at < len(data):
        length = struct.unpack_from("iIII", data, at)[3]
        print(data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace"), flush=True)
        at += 16 + length
END
  pids+=($!)
  until_true 30 holds_line "$2" '^watching$'
}

# Eight emitters half a wavelength apart at 1 GHz.
{
  printf 'Frequence = 1 Ghz;\r\nN = 8;\r\n1.\r\n'
  for i in 1 2 3 4 5 6 7 8; do
    printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
  done
} >"$dir/pattern/ula8.DAT"
mkfifo "$dir/fifo_korlobe/fifo.DAT" "$dir/fifo_korplot/fifo.s" "$dir/fifo_korplot/fifo.soc"

start "$korlobe" "$dir/pattern" ula8.DAT
pattern=${pids[0]}
start "$korlobe" "$dir/fifo_korlobe" fifo.DAT
start "$korplot" "$dir/fifo_korplot" fifo.s
start "$korplot" "$dir/fifo_korplot" fifo.soc

for pid in "${pids[@]:1}"; do
  until_true $long_wait has_window "$pid"
done

result="$dir/pattern/ula8.DAT~~tempDia1"
cache="$dir/pattern/ula8.DAT_Temp1"
if ! until_true $long_wait both_exist "$result" "$cache"; then
  fail "KORLOBE ula8.DAT wrote no result and cache files"
else
  # Ctrl+W: a full reload; the files of the shown pattern stay.
  written=$(stat -c %y "$result")
  # The wait window of the first computation may still hold the focus and
  # swallow the key: press again until the reload shows.
  rewritten=no
  for ((attempt = 0; attempt < long_wait / retry_wait; attempt++)); do
    until_true $retry_wait press "$pattern" ctrl+w || continue
    if until_true $retry_wait changed_since "$result" "$written"; then
      rewritten=yes
      break
    fi
  done
  [ "$rewritten" = yes ] || fail "Ctrl+W did not rewrite the result file"
  # Files the reload removed never come back: checked once it is over (the
  # window answers; a slow machine may still be writing the new cache).
  answers "$pattern" || fail "the window does not answer after Ctrl+W"
  until_true $long_wait both_exist "$result" "$cache" || fail "result or cache file gone after Ctrl+W"

  # The emitter file changes: the file timer reloads at one of its next
  # ticks (every 10 s; later while the machine is busy).
  written=$(stat -c %y "$result" 2>/dev/null)
  after_the_clock_passes "$result"
  touch "$dir/pattern/ula8.DAT"
  if ! until_true $long_wait changed_since "$result" "$written"; then
    fail "the file timer did not reload the changed emitter file"
  fi
  answers "$pattern" || fail "the window does not answer after the timer's reload"
  until_true $long_wait both_exist "$result" "$cache" ||
    fail "result or cache file gone after the timer's reload"
fi

# The FIFOs change (touch -c sets the time without opening them): each
# window's file check reads its FIFO again (and must not block on it) at
# one of its next ticks.
watch_opens "$dir/fifo_korlobe" "$dir/korlobe_opens.txt" &&
  watch_opens "$dir/fifo_korplot" "$dir/korplot_opens.txt" ||
  fail "no watch of the FIFOs' opens"
after_the_clock_passes "$dir/fifo_korplot/fifo.soc"
touch -c "$dir/fifo_korlobe/fifo.DAT" "$dir/fifo_korplot/fifo.s" "$dir/fifo_korplot/fifo.soc"
until_true $long_wait holds_line "$dir/korlobe_opens.txt" '^fifo.DAT$' ||
  fail "KORLOBE did not read fifo.DAT again after it changed"
until_true $long_wait holds_line "$dir/korplot_opens.txt" '^fifo.s$' ||
  fail "KORPLOT did not read fifo.s again after it changed"
until_true $long_wait holds_line "$dir/korplot_opens.txt" '^fifo.soc$' ||
  fail "KORPLOT did not read fifo.soc again after it changed"
window_answers "${pids[1]}" || fail "KORLOBE fifo.DAT does not answer after its file check"
window_answers "${pids[2]}" || fail "KORPLOT fifo.s does not answer after its file check"
window_answers "${pids[3]}" || fail "KORPLOT fifo.soc does not answer after its file check"

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do echo "== $log"; cat "$log"; done
  exit 1
fi
echo "passed"
