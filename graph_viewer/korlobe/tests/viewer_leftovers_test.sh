#!/usr/bin/env bash
# KORLOBE and KORPLOT started beside the temporary files an earlier run
# killed while writing left (of the file opened, the profile, and KORLOBE's
# pattern result and cache) and beside a user's files that look alike
# ("a.s.tmpbackup", "l.soc.tmp-copy1"): their own go, the user's stay.
# Run under xvfb-run -a. Every wait is bounded.
# Usage: viewer_leftovers_test.sh KORPLOT KORLOBE scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
korlobe=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")
mark='~$KorTmp$~'

# path...: made a minute old, as a run killed a while ago leaves them.
plant() {
  local path
  for path in "$@"; do
    printf 'half a file' >"$path"
    touch -d '1 minute ago' "$path"
  done
}

# name program folder file ready ours -- theirs: starts the program on file
# in folder (its profile in folder/config), waits until "ready pid" is true
# (the start is done), then checks that every path of ours is gone and every path of theirs is
# there; ends the program by File > Exit.
check_start() {
  local name=$1 program=$2 folder=$3 file=$4 ready=$5 path pid
  shift 5
  local -a ours=() theirs=()
  while [ "$1" != -- ]; do
    ours+=("$1")
    shift
  done
  shift
  theirs=("$@")
  plant "${ours[@]}" "${theirs[@]}"
  start "$program" "$folder" "$file"
  pid=${pids[-1]}
  if ! until_true 120 "$ready" "$pid"; then
    fail "$name: did not start ($ready)"
  else
    for path in "${ours[@]}"; do
      [ ! -e "$path" ] || fail "$name: its own leftover $path stayed"
    done
    for path in "${theirs[@]}"; do
      [ -e "$path" ] || fail "$name: the user's $path was removed"
    done
  fi
  exit_by_menu "$pid" || fail "$name: File > Exit did not end it"
}

# KORLOBE on an emitter file: the stale temporaries are gone once the
# pattern's result file is written.
folder="$dir/korlobe"
profile="$folder/config/KOR Zedud"
mkdir -p "$profile"
write_two_emitter_file "$folder/ula.DAT"
result_written() { [ -f "$folder/ula.DAT~~tempDia1" ]; }
check_start KORLOBE "$korlobe" "$folder" ula.DAT result_written \
  "$folder/ula.DAT${mark}Ab12Cd" \
  "$folder/ula.DAT~~tempDia1${mark}Qw12Er" \
  "$folder/ula.DAT_Temp1${mark}zz09ZZ" \
  "$profile/KORLOBE.ini${mark}Op56As" \
  -- \
  "$folder/ula.DAT.tmpbackup" \
  "$folder/ula.DAT.tmp-copy1" \
  "$folder/ula.DAT~~tempDia1.tmpA1b2C3" \
  "$folder/ula.DAT~~tempDia1${mark}Qw12E" \
  "$folder/ula.DAT~~tempDia1${mark}Qw-2Er" \
  "$profile/KORLOBE.ini.tmpbackup"

# KORPLOT on an S-matrix file, with its list beside.
folder="$dir/korplot"
profile="$folder/config/KOR Zedud"
mkdir -p "$profile"
write_two_port_file "$folder/line.s2p"
check_start KORPLOT "$korplot" "$folder" line.s2p has_window \
  "$folder/line.s2p${mark}Ab12Cd" \
  "$profile/KORPLOT.ini${mark}Op56As" \
  -- \
  "$folder/line.s2p.tmpbackup" \
  "$folder/line.soc.tmp-copy1" \
  "$folder/line.s2p${mark}Ab12Cd.bak" \
  "$profile/KORPLOT.ini.tmpbackup"

fail_with_logs "$dir/korlobe/out.txt" "$dir/korplot/out.txt"
echo "viewer leftovers: passed"
