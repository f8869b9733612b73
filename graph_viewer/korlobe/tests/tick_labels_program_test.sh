#!/usr/bin/env bash
# KORPLOT's tick labels can be read in its print (run on an X server of its
# own, File > Print by real keys: Ctrl+P, Return, the dialog's own proposal
# print.pdf in $HOME): no Y label runs over the Y axis, no X label touches
# its neighbour.
# - a narrow real range of |S| (0.8 growing by a billionth): the Y labels
#   are long ("0.80000000072");
# - a Hz axis over 2.984..2.988 GHz, as seven zooms in leave it: the X
#   labels are ten characters each ("2.9844e+09");
# - a Hz axis twelve zooms out from 1..11 GHz: long X labels, signs too.
# The print is read as a reader of it would: each label a word of its text
# with its box, the Y axis from the page rasterised without smoothing (the
# axes in their own blue, found nowhere else). Every wait is for a state;
# its bound only ends a test that failed.
# Usage: tick_labels_program_test.sh KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
skip_unless_ready xdotool python3 pdftotext pdftoppm

dir=$(fresh_folder "$dir") || exit 1
long_wait=120

# list table x-keys: a list of S21 of the table, no markers, the axes blue
# (0xff0000 as the list stores it), automatic Y, X by the keys given.
write_list() {
  {
    printf '#KORPLOT\r\n#PointDrawFlag 0; 1;\r\n#nYType 2\r\n%b#nAFlagY 1\r\n' "$3"
    printf '#sDrawAxiesColor 16711680;\r\n%s\r\n%s S21 1 2 1 1 1\r\n' "$(slot_colors)" "$2"
  } >"$1"
}
# table kind: a WavePort table from 1 to 11 GHz (in Hz) whose |S21| is 0.8
# growing by a billionth ("narrow") or 0.5 growing to 0.9, the phase 0.
write_table() {
  {
    printf 'Freq WavePort1):Mode(1) WavePort2):Mode(1)\r\nGHz mag deg\r\n'
    awk -v expr="$2" 'BEGIN {
      for (k = 0; k <= 40; k++) {
        m = expr == "narrow" ? 0.8 * (1 + 1e-9 * k / 40) : 0.5 + 0.01 * k
        printf "%.17g 0.05 10 %.17g 0 %.17g 0 0.05 20\r\n", 1e9 + 2.5e8 * k, m, m
      }
    }'
  } >"$1"
}

# pdf: the labels checked; prints what it found and the faults, one a line
# starting with "FAULT".
check_labels() {
  pdftotext -bbox "$1" "$1.html" || return 1
  rasterise "$1" "$1.ppm" || return 1
  python3 - "$1.html" "$1.ppm" <<'END'
import re, sys
from print_page import read_page
html = open(sys.argv[1]).read()
width, height, row_of = read_page(sys.argv[2])
# The Y axis: the column holding the most blue pixels.
blue = [0] * width
for y in range(height):
    row = row_of(y)
    for x in range(width):
        if row[3 * x + 2] >= 200 and row[3 * x] <= 60 and row[3 * x + 1] <= 60:
            blue[x] += 1
axis_px = max(range(width), key=lambda x: (blue[x], -x))
if blue[axis_px] < 100:
    print("FAULT no Y axis in the picture")
    sys.exit()
axis = min(x for x in range(width) if blue[x] >= blue[axis_px] // 2) * 72 / 100  # points
words = []
for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', html):
    x0, y0, x1, y1 = map(float, m.groups()[:4])
    words.append((x0, y0, x1, y1, m.group(5)))
def number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False
# Y labels: the words that begin well left of the axis.
ylabels = [w for w in words if w[0] < axis - 5]
print("Y axis at %.1f pt; Y labels %s" % (axis, " ".join(w[4] for w in ylabels)))
if len(ylabels) < 6:
    print("FAULT %d Y labels" % len(ylabels))
for w in ylabels:
    if not number(w[4]):
        print("FAULT Y label %r is no number: labels ran together" % w[4])
    if w[2] > axis - 0.5:
        print("FAULT Y label %s ends at %.1f pt, over the axis at %.1f pt" % (w[4], w[2], axis))
# X labels: the lowest row of words right of the axis.
right = [w for w in words if w[0] >= axis - 5]
bottom = max(w[1] for w in right)
xlabels = sorted((w for w in right if abs(w[1] - bottom) < 2), key=lambda w: w[0])
print("X labels %s" % " ".join(w[4] for w in xlabels))
if len(xlabels) < 3:
    print("FAULT %d X labels" % len(xlabels))
for w in xlabels:
    if not number(w[4]):
        print("FAULT X label %r is no number: labels ran together" % w[4])
for a, b in zip(xlabels, xlabels[1:]):
    if a[2] + 0.5 > b[0]:
        print("FAULT X labels %s and %s touch (%.1f, %.1f pt)" % (a[4], b[4], a[2], b[0]))
END
}

# name table-kind x-keys: KORPLOT's print of the list, its labels checked.
check_case() {
  local name=$1 run="$dir/$1" pid report
  mkdir -p "$run"
  write_table "$run/bench.tab" "$2"
  write_list "$run/labels.soc" bench.tab "$3"
  logs+=("$run/out.txt")
  print_list "$name" "$korplot" "$run" labels.soc || return
  pid=$printed_pid
  report=$(check_labels "$run/print.pdf")
  echo "$report" | sed "s/^/$name: /"
  grep -q '^FAULT' <<<"$report" && fail "$name: labels that cannot be read"
  [ -n "$report" ] || fail "$name: the print was not read"
  exit_by_menu "$pid" || fail "$name: File > Exit did not end it"
}

logs=()
check_case narrow-modulus narrow '#nXType 0\r\n#nAFlagX 1\r\n'
check_case hz-zoomed-in wide '#nXType 3\r\n#nAFlagX 0\r\n#Xmin 2984000000\r\n#Xmax 2988000000\r\n'
check_case hz-zoomed-out wide \
  '#nXType 3\r\n#nAFlagX 0\r\n#Xmin -20474000000000\r\n#Xmax 20486000000000\r\n'

fail_with_logs "${logs[@]}"
echo "PASSED"
