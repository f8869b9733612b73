#!/usr/bin/env bash
# A zoom into a range narrower than six digits comes back as it was shown,
# in KORPLOT's print (run on an X server of its own, File > Print by real
# keys: Ctrl+P, Return, the dialog's own proposal print.pdf in $HOME): |S21|
# falling from 0.999999999 to 0.999999998 over 1..11 GHz, zoomed by one "+"
# (the list saved at once), the program ended, the list opened again: the
# print shows the falling curve corner to corner, not a flat line at 1. The
# list keeps the long digits for its Y range alone.
# The print is read as a reader of it would: its curve (the graph's own
# green, found nowhere else) from the page rasterised without smoothing.
# Every wait is for a state; its bound only ends a test that failed.
# Usage: narrow_zoom_program_test.sh KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
skip_unless_ready xdotool python3 pdftotext pdftoppm

dir=$(fresh_folder "$dir") || exit 1
long_wait=120

run="$dir/narrow"
mkdir -p "$run/config"
# A WavePort table (frequencies in Hz) of 41 rows over 1..11 GHz, |S21|
# falling from 0.999999999 to 0.999999998, the phase 0.
{
  printf 'Freq WavePort1):Mode(1) WavePort2):Mode(1)\r\nGHz mag deg\r\n'
  awk 'BEGIN {
    for (k = 0; k <= 40; k++) {
      m = 0.999999999 - 1e-9 * k / 40
      printf "%.17g 0.05 10 %.17g 0 %.17g 0 0.05 20\r\n", 1e9 + 2.5e8 * k, m, m
    }
  }'
} >"$run/narrow.tab"
# |S21| with automatic ranges, no markers, the graph green, the grid blue.
printf '#KORPLOT\r\n#PointDrawFlag 0; 1;\r\n#nYType 2\r\n#nAFlagX 1\r\n#nAFlagY 1\r\n%s\r\n%s\r\n%s\r\n' \
  '#sDrawGridColor 16711680;' "$(slot_colors)" 'narrow.tab S21 1 2 1 1 1' >"$run/narrow.soc"

start "$korplot" "$run" narrow.soc
pid=${pids[-1]}
if until_true $long_wait has_document_window "$pid"; then
  keys_to "$(document_window "$pid")" plus
  until_true $long_wait holds_line "$run/narrow.soc" '^#nAFlagY 0' ||
    fail "the zoom was not saved into the list"
  exit_by_menu "$pid" || fail "File > Exit did not end the run that zoomed"
else
  fail "no window for the list"
fi

# The saved list: numbers of more than six digits stand in the Y range's
# keys alone, and those read back as a range within the curve's values.
report=$(python3 - "$run/narrow.soc" <<'END'
import re, sys
keys = {}
for line in open(sys.argv[1], newline="").read().split("\r\n"):
    words = line.split()
    for word in words[1:]:
        digits = re.fullmatch(r"[-+]?(\d*)\.?(\d*)(e[-+]?\d+)?", word.rstrip(";"))
        if not digits or "." not in word:
            continue
        significant = (digits.group(1) + digits.group(2)).lstrip("0")
        if len(significant) > 6 and words[0] not in ("#Ymin", "#Ymax"):
            print("FAULT long digits in %r" % line)
    if words and words[0] in ("#Xmin", "#Xmax", "#Ymin", "#Ymax"):
        keys[words[0]] = words[1]
print("range keys", keys)
if keys.get("#Xmin") != "3.5" or keys.get("#Xmax") != "8.5":
    print("FAULT the X range is not written as 3.5 .. 8.5")
low, high = float(keys.get("#Ymin", "nan")), float(keys.get("#Ymax", "nan"))
if not 0.999999998 < low < high < 0.999999999:
    print("FAULT the Y range %r .. %r is not one within the curve's values" % (low, high))
END
)
echo "$report"
grep -q '^FAULT' <<<"$report" && fail "the list's range keys"

# The list opened again: the curve falls across the plot's height.
if print_list "KORPLOT narrow zoom" "$korplot" "$run" narrow.soc; then
  pid=$printed_pid
  read -r columns rows <<<"$(plot_curve "$run/print.pdf" "$run/print.ppm")"
  echo "in the plot the curve spans ${columns:-no} columns and ${rows:-no} rows"
  # At 100 dpi the plot is some 500 pixels wide and 400 high; a flat line
  # spans a row or two.
  [ "${columns:-0}" -ge 300 ] || fail "the curve spans ${columns:-no} columns"
  [ "${rows:-0}" -ge 300 ] || fail "the curve spans ${rows:-no} rows, not falling across the plot"
  exit_by_menu "$pid" || fail "File > Exit did not end it"
fi

fail_with_logs "$run/out.txt"
echo "PASSED"
