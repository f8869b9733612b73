#!/usr/bin/env bash
# A constant curve is drawn flat, under eleven labels that differ, in the
# print of both graph viewers (run on an X server of its own, File > Print
# by real keys: Ctrl+P, Return, the dialog's own proposal print.pdf in
# $HOME):
# - KORPLOT, |S| of a WavePort table whose |S21| is 0.999 at every
#   frequency, its phase turning: read back from magnitude and phase the
#   values differ by one rounding step;
# - KORLOBE, the pattern of one emitter off the centre: 1 in every
#   direction, but for rounding.
# With "decibel" the same in dB, where the rounding comes from the modulus,
# not from the loss: KORPLOT's loss "L dB" of |S21| 0.9999 (8.7e-4 dB and
# rounding steps of 1e-15) and of |S21| 1 (0 dB and its noise), KORLOBE's
# "Pattern dB" of the one emitter (0 dB and its noise).
# The print is read as a reader of it would: its labels as text, its curve
# (the graph's own green, found nowhere else) from the page rasterised
# without smoothing. Every wait is for a state; its bound only ends a test
# that failed.
# Usage: flat_curve_program_test.sh KORLOBE KORPLOT scratch-folder [decibel]
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3
mode=${4:-plain}

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
skip_unless_ready xdotool python3 pdftotext pdftoppm

dir=$(fresh_folder "$dir") || exit 1
long_wait=120

# A list of one graph, automatic ranges, Y of a type (2: the plain value,
# |S| in KORPLOT, the pattern in KORLOBE; 1: the loss in KORPLOT, the
# pattern in dB in KORLOBE), no markers.
write_list() {
  local path=$1 signature=$2 data=$3 graph=$4 y_type=$5
  {
    printf '%s\r\n#PointDrawFlag 0; 1;\r\n#nYType %s\r\n#nAFlagX 1\r\n#nAFlagY 1\r\n' \
      "$signature" "$y_type"
    printf '%s\r\n%s %s\r\n' "$(slot_colors)" "$data" "$graph"
  } >"$path"
}
# A WavePort table: S11 0.05, S12 and S21 of a magnitude with the phase
# turning, S22 0.05, from 1 to 11 GHz.
write_table() {
  local k magnitude=$2
  {
    printf 'Freq WavePort1):Mode(1) WavePort2):Mode(1)\r\nGHz mag deg\r\n'
    for ((k = 0; k <= 40; k++)); do
      local phase=$(((k * 37) % 360 - 180))
      printf '%s 0.05 10 %s %d %s %d 0.05 20\r\n' "$((100 + 25 * k))e-2" "$magnitude" "$phase" \
        "$magnitude" "$phase"
    done
  } >"$1"
}
# One emitter 150 mm off the centre at 1 GHz.
write_one_emitter() {
  printf 'Frequence = 1 Ghz;\r\nN = 1;\r\n1.\r\n1   X = 150 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' >"$1"
}

# The Y labels of the print: the lines of its text that hold one number
# alone, top to bottom.
y_labels() {
  pdftotext -layout "$1" - | grep -E '^ *[-+0-9.eE]+ *$' | tr -d ' '
}

# name program folder list: the print of the list, checked.
check_print() {
  local name=$1 program=$2 run=$3 list=$4 pid labels distinct extent columns
  print_list "$name" "$program" "$run" "$list" || return
  pid=$printed_pid
  labels=$(y_labels "$run/print.pdf")
  distinct=$(sort -u <<<"$labels" | wc -l)
  echo "$name: Y labels $(echo $labels)"
  [ "$(wc -l <<<"$labels")" = 11 ] || fail "$name: $(wc -l <<<"$labels") Y labels, not 11"
  [ "$distinct" = 11 ] || fail "$name: $distinct distinct Y labels of 11: $(echo $labels)"
  read -r extent columns <<<"$(curve_extent "$run/print.pdf" "$run/print.ppm")"
  echo "$name: the curve spans $columns columns, at most $extent pixels high in one"
  # At 100 dpi the plot is some 500 pixels wide and 400 high.
  [ "${columns:-0}" -ge 300 ] || fail "$name: the curve spans ${columns:-no} columns"
  [ "${extent:-999}" -le 3 ] || fail "$name: the curve is ${extent:-?} pixels high in a column, not flat"
  exit_by_menu "$pid" || fail "$name: File > Exit did not end it"
}

logs=()
# name magnitude Y-type: KORPLOT's print of S21 of that magnitude.
korplot_case() {
  local run="$dir/korplot-$1"
  mkdir -p "$run"
  write_table "$run/bench.tab" "$2"
  write_list "$run/flat.soc" '#KORPLOT' bench.tab 'S21 1 2 1 1 1' "$3"
  check_print "KORPLOT $1" "$korplot" "$run" flat.soc
  logs+=("$run/out.txt")
}
# name Y-type: KORLOBE's print of the one emitter's pattern.
korlobe_case() {
  local run="$dir/korlobe-$1"
  mkdir -p "$run"
  write_one_emitter "$run/one.DAT"
  write_list "$run/flat.dop" '#KORGROTS' one.DAT 'Pattern 1 1 1 1 1' "$2"
  check_print "KORLOBE $1" "$korlobe" "$run" flat.dop
  logs+=("$run/out.txt")
}

if [ "$mode" = decibel ]; then
  korplot_case loss-0.9999 0.9999 1
  korplot_case loss-1 1 1
  korlobe_case pattern-dB 1
else
  korplot_case modulus-0.999 0.999 2
  korlobe_case pattern 2
fi

fail_with_logs "${logs[@]}"
echo "PASSED"
