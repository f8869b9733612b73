#!/usr/bin/env bash
# KORLOBE and KORPLOT ended by SIGTERM, SIGHUP or SIGINT end as File > Exit
# ends them (exit code 0): KORLOBE takes the result and cache files of its
# shown pattern with it, also when the signal comes while it computes.
# Run under xvfb-run -a. Every wait is bounded.
# Usage: korlobe_signal_end_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool

dir=$(fresh_folder "$dir")

neither_exists() { [ ! -e "$1" ] && [ ! -e "$2" ]; }
computing_or_done() { has_window_titled_with "$1" "PLEASE WAIT" || both_exist "$2" "$3"; }

# Eight emitters half a wavelength apart at 1 GHz; count emitters for a
# pattern that takes longer to compute.
emitters() {
  local count=$1 i
  printf 'Frequence = 1 Ghz;\r\nN = %d;\r\n1.\r\n' "$count"
  for ((i = 1; i <= count; i++)); do
    printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
  done
}

# program folder file signal: started with the signal's default action (a
# background job of a script ignores SIGINT otherwise); sets $pid.
start_for_signal() {
  (cd "$2" && XDG_CONFIG_HOME="$2/config" exec env --default-signal="$4" "$1" "$3") \
    >"$2/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# signal pid name: sends the signal and waits for the end; checks code 0.
end_by() {
  local signal=$1 pid=$2 name=$3 code=0
  kill -"$signal" "$pid"
  if ! until_true 20 gone "$pid"; then
    fail "$name: still running 20 s after SIG$signal"
    return 1
  fi
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || fail "$name: exit code $code after SIG$signal (File > Exit gives 0)"
}

for signal in TERM HUP INT; do
  # A shown pattern: its files go with the program.
  folder="$dir/shown_$signal"
  mkdir -p "$folder"
  emitters 8 >"$folder/ula8.DAT"
  start_for_signal "$korlobe" "$folder" ula8.DAT "$signal"
  result="$folder/ula8.DAT~~tempDia1" cache="$folder/ula8.DAT_Temp1"
  # The window shows the pattern once it answers (no wait window in front).
  if ! until_true 120 both_exist "$result" "$cache"; then
    fail "KORLOBE ula8.DAT wrote no result and cache files"
  elif ! answers "$pid"; then
    fail "KORLOBE ula8.DAT does not answer"
  else
    end_by "$signal" "$pid" "KORLOBE ula8.DAT" &&
      { neither_exists "$result" "$cache" || fail "KORLOBE left its files after SIG$signal"; }
  fi

  # KORPLOT with an S-matrix file.
  folder="$dir/korplot_$signal"
  mkdir -p "$folder"
  write_two_port_file "$folder/line.s2p"
  start_for_signal "$korplot" "$folder" line.s2p "$signal"
  if ! until_true 60 has_window "$pid"; then
    fail "KORPLOT showed no window"
  elif ! answers "$pid"; then
    fail "KORPLOT line.s2p does not answer"
  else
    end_by "$signal" "$pid" "KORPLOT line.s2p"
  fi
done

# The signal while the pattern is computed: the computation stops and the
# program ends as after File > Exit, leaving no files of the pattern.
folder="$dir/computing"
mkdir -p "$folder"
emitters 2000 >"$folder/big.DAT"
start_for_signal "$korlobe" "$folder" big.DAT TERM
# Computing: its wait window shows (once the files are there, the case is
# only weaker).
until_true 60 computing_or_done "$pid" "$folder/big.DAT~~tempDia1" "$folder/big.DAT_Temp1" ||
  fail "KORLOBE big.DAT showed no wait window"
end_by TERM "$pid" "KORLOBE big.DAT while computing" &&
  { neither_exists "$folder/big.DAT~~tempDia1" "$folder/big.DAT_Temp1" ||
    fail "KORLOBE left files of the pattern it computed"; }

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do echo "== $log"; cat "$log"; done
  exit 1
fi
echo "passed"
