#!/usr/bin/env bash
# KORPLOT, KORLOBE and Ornavux under a file-size limit (prlimit --fsize): a
# write beyond it fails as any failed write does instead of ending the
# program by SIGXFSZ (exit 153). KORPLOT shows a data file whose list
# cannot be written beside it, KORLOBE a pattern whose result and cache
# files outgrow the limit, Ornavux stores a turned view in a profile that
# outgrows it; each keeps its window, leaves no temporary file (in its
# folder, its profile folder or TMPDIR), Ornavux says once that its profile
# could not be written, and each ends by File > Exit (real keys) with code
# 0. Run under xvfb-run -a.
# Usage: viewer_file_size_limit_test.sh KORPLOT KORLOBE Ornavux scratch-folder
# KOR_ORNAVUX_PRELOAD, when set, is Ornavux's LD_PRELOAD (the sanitizer
# build's GL driver). Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
korlobe=$(realpath "$2")
ornavux=$(realpath "$3")
dir=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool prlimit

dir=$(fresh_folder "$dir")

window_or_end() { has_window "$1" || gone "$1"; }

for name in KORPLOT KORLOBE Ornavux; do
  folder="$dir/$name"
  mkdir -p "$folder/tmp"
  file=() preload=()
  case "$name" in
    KORPLOT)
      # Its list (line.soc, about 200 bytes) is more than the limit.
      program=$korplot limit=100 file=(line.s2p)
      write_two_port_file "$folder/line.s2p"
      ;;
    KORLOBE)
      # Its list fits; the pattern's result and cache files (over 10 kB) do not.
      program=$korlobe limit=4096 file=(ula.DAT)
      write_two_emitter_file "$folder/ula.DAT"
      ;;
    Ornavux)
      # Its first profile fits; the one of the turned view does not.
      program=$ornavux limit=500
      preload=(${KOR_ORNAVUX_PRELOAD:+"LD_PRELOAD=$KOR_ORNAVUX_PRELOAD"})
      ;;
  esac
  # The console goes through a pipe: the limit would cut a file there. The
  # shell started for the program says its process id and becomes it.
  (cd "$folder" && {
    XDG_CONFIG_HOME="$folder/config" XDG_CACHE_HOME="$folder/cache" TMPDIR="$folder/tmp" \
      sh -c 'echo $$ >pid.txt; exec "$@"' program prlimit --fsize="$limit" -- env "${preload[@]}" "$program" "${file[@]}"
    echo $? >code.txt
  }) 2>&1 | cat >"$folder/out.txt" &
  pid=""
  until_true 30 test -s "$folder/pid.txt" && pid=$(cat "$folder/pid.txt")
  if [ -z "$pid" ] || ! until_true 60 window_or_end "$pid" || gone "$pid"; then
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    wait
    fail "$name: no window under a limit of $limit bytes (exit code $(cat "$folder/code.txt" 2>/dev/null))"
    continue
  fi
  pids+=("$pid")
  # The writes beyond the limit are made: KORPLOT's list when its document
  # opened, KORLOBE's files when the pattern was computed (its wait window
  # gone), Ornavux's profile when the turned view is stored (said at once;
  # a key lost while the window starts is pressed again).
  case "$name" in
    KORPLOT | KORLOBE) answers "$pid" ;;
    Ornavux)
      for ((attempt = 0; attempt < 5; attempt++)); do
        until_true 10 settled "$pid"
        timeout 10 xdotool windowfocus --sync "$(window_of "$pid")" key ctrl+KP_4 2>/dev/null
        until_true 30 holds_line "$folder/out.txt" "A value is not stored" || gone "$pid" && break
      done
      ;;
  esac
  if gone "$pid"; then
    fail "$name: ended by the write beyond the limit"
  elif ! exit_by_menu "$pid"; then
    fail "$name: File > Exit did not end it"
  fi
  kill "$pid" 2>/dev/null
  wait
  code=$(cat "$folder/code.txt" 2>/dev/null)
  [ "$code" = 0 ] || fail "$name: exit code ${code:-none} (File > Exit gives 0)"
  left=$(find "$folder" -name '*~$KorTmp$~??????')
  [ -z "$left" ] || fail "$name: left $left"
  case "$name" in
    KORPLOT) [ ! -e "$folder/line.soc" ] || fail "$name: a list written beyond the limit" ;;
    KORLOBE)
      [ -z "$(find "$folder" -name 'ula.DAT~~*' -o -name 'ula.DAT_Temp*')" ] ||
        fail "$name: pattern files left"
      ;;
    Ornavux)
      grep -q "A value is not stored: .* could not be written: File too large" "$folder/out.txt" ||
        fail "$name: the profile that could not be written was not said"
      ;;
  esac
done

fail_with_logs "$dir"/*/out.txt
echo "every viewer kept its window under the limit, ended by File > Exit, left nothing"
