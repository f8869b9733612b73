#!/usr/bin/env bash
# KORLOBE as a user runs it (run under xvfb-run -a) on an emitter file whose
# result file ("<emitter file>~~tempDia1") cannot be written: a FIFO or a
# folder at its name, a file-size limit below the result's size, and (as
# root) a nearly full disk. Each time the pattern is shown (its legend with the
# emitter file's name and KND, no "Error_when_read_" name), the status bar
# says why the result file was not written, and the node at the name
# stays. The texts the program shows are read from its console
# (KOR_ECHO_SHOWN_TEXTS): the status bar's reason, and the frequency of
# the pattern's points that the plot takes once the graph has them.
# Every wait is for a state; its bound only ends a test that failed.
# Usage: result_file_failure_program_test.sh KORLOBE scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool grep mkfifo prlimit
export KOR_ECHO_SHOWN_TEXTS=1

# A file system an earlier run left mounted goes first.
[ -d "$dir/full_disk" ] && umount "$dir/full_disk" 2>/dev/null
dir=$(fresh_folder "$dir")
wait_bound=120

# The status bar said text (a fixed part of its line) on the console of log.
status_said() { grep -F "KORLOBE: shown pane 0: Error when " "$1" | grep -qF "$2"; }

# Eight emitters half a wavelength apart at 1 GHz.
write_emitters() {
  {
    printf 'Frequence = 1 Ghz;\r\nN = 8;\r\n1.\r\n'
    for i in 1 2 3 4 5 6 7 8; do
      printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
    done
  } >"$1"
}

kinds=(fifo folder size_limit)
# A nearly full disk: a file system of 16 kB (four pages) holds the
# emitter file and the list, not the result file. Mounting needs root.
mkdir -p "$dir/full_disk"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=16k tmpfs "$dir/full_disk" 2>/dev/null; then
  kinds+=(full_disk)
  unmount() { umount "$dir/full_disk" 2>/dev/null; }
  trap 'finish; unmount' EXIT
else
  echo "the full disk case is skipped (mounting a small file system needs root)"
fi

for kind in "${kinds[@]}"; do
  folder="$dir/$kind"
  mkdir -p "$folder"
  write_emitters "$folder/ula8.DAT"
  result="$folder/ula8.DAT~~tempDia1"
  case "$kind" in
    fifo)
      mkfifo "$result"
      reason="Error when open output data file $result: not a regular file"
      ;;
    folder)
      mkdir "$result"
      reason="Error when open output data file $result: not a regular file"
      ;;
    size_limit)
      # The list KORLOBE makes is far below the limit, the result file of
      # 400 rows above it.
      reason=" to output data file $result: File too large"
      ;;
    full_disk)
      reason=" to output data file $result: No space left on device"
      ;;
  esac
  limit=()
  [ "$kind" = size_limit ] && limit=(prlimit --fsize=6000 --)
  # The profile and the console beside the folder: the full disk holds
  # only what KORLOBE writes beside the emitter file.
  (cd "$folder" && XDG_CONFIG_HOME="$dir/$kind.config" exec "${limit[@]}" "$korlobe" ula8.DAT) \
    >"$dir/$kind.out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! until_true $wait_bound has_window "$pid"; then
    fail "$kind: no window"
    continue
  fi
  # The status bar says why, once the pattern is computed.
  until_true $wait_bound status_said "$dir/$kind.out.txt" "$reason" ||
    fail "$kind: the status bar did not say \"$reason\""
  until_true $wait_bound settled "$pid" || fail "$kind: the wait window stayed"
  # The pattern is shown: the plot takes the frequency of its points (a
  # graph that failed leaves the list's 10 GHz), and a result file that
  # could not be created leaves the cache written.
  grep -qE "^KORLOBE: shown pane 1: .*; Freq=1 GHz$" "$dir/$kind.out.txt" ||
    fail "$kind: the plot did not take the pattern's points (no \"Freq=1 GHz\")"
  [ -f "$folder/ula8.DAT_Temp1" ] || [ "$kind" = size_limit ] || [ "$kind" = full_disk ] ||
    fail "$kind: no cache written"
  kill -0 "$pid" 2>/dev/null || fail "$kind: KORLOBE ended"
  case "$kind" in
    fifo) [ -p "$result" ] || fail "$kind: the FIFO at the result name was replaced" ;;
    folder) [ -d "$result" ] || fail "$kind: the folder at the result name was replaced" ;;
    size_limit | full_disk) [ ! -e "$result" ] || fail "$kind: a result file was left" ;;
  esac
  exit_by_menu "$pid" || fail "$kind: File > Exit did not end KORLOBE"
  stop "$pid"
done

fail_with_logs "$dir"/*.out.txt
echo "passed"
