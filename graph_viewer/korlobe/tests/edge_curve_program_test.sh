#!/usr/bin/env bash
# What lies beyond the plot is not drawn on its edges, in the print of both
# graph viewers (run on an X server of its own, File > Print by real keys:
# Ctrl+P, Return, the dialog's own proposal print.pdf in $HOME):
# - KORPLOT, |S21| rising from 0.1 to 1 and back, seen through Y
#   0.325..0.775: the line is cut where it leaves the plot, no flat line
#   along the top or the bottom edge;
# - KORPLOT, the loss of an S11 that is exactly 0 at some frequencies: no
#   line along the top edge, a gap; an S22 that is 0 everywhere says so in
#   its legend;
# - KORLOBE, the main lobes of four emitters seen through a narrow Y range.
# The print is read as a reader of it would: the curve in the graph's own
# green, the plot's edges from the grid drawn in blue, from the page
# rasterised without smoothing. Every wait is for a state; its bound only
# ends a test that failed.
# Usage: edge_curve_program_test.sh KORLOBE KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
korplot=$(realpath "$2")
dir=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
skip_unless_ready xdotool python3 pdftotext pdftoppm

dir=$(fresh_folder "$dir") || exit 1
long_wait=120

# A list: Y type, Y range ("auto" or "min max"), then data-graph lines.
# Automatic X, no markers, the grid blue.
write_list() {
  local path=$1 signature=$2 ytype=$3 range=$4
  shift 4
  {
    printf '%s\r\n#PointDrawFlag 0; 1;\r\n#nYType %s\r\n#nAFlagX 1\r\n' "$signature" "$ytype"
    if [ "$range" = auto ]; then
      printf '#nAFlagY 1\r\n'
    else
      printf '#nAFlagY 0\r\n#Ymin %s\r\n#Ymax %s\r\n' ${range}
    fi
    printf '#sDrawGridColor 16711680;\r\n%s\r\n' "$(slot_colors)"
    local graph
    for graph in "$@"; do printf '%s\r\n' "$graph"; done
  } >"$path"
}
# A WavePort table from 1 to 11 GHz, 41 rows: S11 from the function s11 of
# the row, S21 = S12 = 0.1 .. 1 .. 0.1, S22 0.
write_table() {
  local k
  {
    printf 'Freq WavePort1):Mode(1) WavePort2):Mode(1)\r\nGHz mag deg\r\n'
    for ((k = 0; k <= 40; k++)); do
      local rise=$((k <= 20 ? k : 40 - k))
      local s21
      s21=$(printf '%d.%03d' $(((100 + 45 * rise) / 1000)) $(((100 + 45 * rise) % 1000)))
      printf '%s %s 10 %s 30 %s 30 0 20\r\n' "$((100 + 25 * k))e-2" "$(s11 $k)" "$s21" "$s21"
    done
  } >"$1"
}
# |S11| 0.1 .. 1 in steps, exactly 0 at rows 15 to 24.
s11() {
  if (($1 >= 15 && $1 <= 24)); then echo 0; else echo "0.$((1 + $1 % 9))"; fi
}
# Four emitters half a wavelength apart along X at 1 GHz.
write_four_emitters() {
  {
    printf 'Frequence = 1 Ghz;\r\nN = 4;\r\n1.\r\n'
    local k
    for k in 1 2 3 4; do
      printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' $k $((150 * k - 375))
    done
  } >"$1"
}

# "<top run> <top count> <bottom run> <bottom count>": the plot's top and
# bottom edges are the first and last rows that hold a long blue grid line;
# on the rows within two pixels of each edge, the longest unbroken run of
# green pixels and the number of green pixels on the edge's inner side.
edge_runs() {
  rasterise "$1" "$2" || return 1
  python3 - "$2" <<'END'
import sys
from print_page import read_page
width, height, row_of = read_page(sys.argv[1])
green, grid = [], []
for y in range(height):
    row = row_of(y)
    g = [row[3 * x + 1] >= 200 and row[3 * x] <= 60 and row[3 * x + 2] <= 60 for x in range(width)]
    blue = sum(1 for x in range(width) if row[3 * x + 2] >= 200 and row[3 * x] <= 60 and row[3 * x + 1] <= 60)
    green.append(g)
    # A full grid line, or the part left of the Y axis of the bottom one
    # that the X axis covers; the dotted vertical lines give one a row.
    if blue >= 30:
        grid.append(y)
if not grid:
    print("0 0 0 0")
    sys.exit()
def longest(rows):
    best = 0
    for y in rows:
        run = 0
        for v in green[y]:
            run = run + 1 if v else 0
            best = max(best, run)
    return best
top, bottom = grid[0], grid[-1]
near_top = [y for y in range(top - 2, top + 3) if 0 <= y < height]
near_bottom = [y for y in range(bottom - 2, bottom + 3) if 0 <= y < height]
print(longest(near_top), sum(sum(green[y]) for y in range(top, top + 3)),
      longest(near_bottom), sum(sum(green[y]) for y in range(bottom - 2, bottom + 1)))
END
}

# name program folder list edges: the print of the list, checked; edges
# names the edges the curve must cross ("top", or "top bottom").
check_print() {
  local name=$1 program=$2 run=$3 list=$4 edges=$5 pid top_run top_count bottom_run bottom_count
  print_list "$name" "$program" "$run" "$list" || return
  pid=$printed_pid
  read -r top_run top_count bottom_run bottom_count <<<"$(edge_runs "$run/print.pdf" "$run/print.ppm")"
  echo "$name: at the top edge a green run of ${top_run:-?} pixels (${top_count:-?} inside)," \
    "at the bottom ${bottom_run:-?} (${bottom_count:-?} inside)"
  # At 100 dpi the plot is some 500 pixels wide; a line cut at the edge
  # crosses it in a few pixels, one drawn along it runs for dozens.
  [ "${top_run:-999}" -le 8 ] || fail "$name: a line of ${top_run:-?} pixels along the top edge"
  [ "${bottom_run:-999}" -le 8 ] || fail "$name: a line of ${bottom_run:-?} pixels along the bottom edge"
  case " $edges " in *" top "*) [ "${top_count:-0}" -gt 0 ] || fail "$name: the curve does not reach the top edge" ;; esac
  case " $edges " in *" bottom "*) [ "${bottom_count:-0}" -gt 0 ] || fail "$name: the curve does not reach the bottom edge" ;; esac
  exit_by_menu "$pid" || fail "$name: File > Exit did not end it"
}

mkdir -p "$dir/peak" "$dir/loss" "$dir/korlobe"
write_table "$dir/peak/bench.tab"
write_list "$dir/peak/peak.soc" '#KORPLOT' 2 '0.325 0.775' 'bench.tab S21 1 2 1 1 1'
check_print "KORPLOT peak" "$korplot" "$dir/peak" peak.soc "top bottom"

write_table "$dir/loss/bench.tab"
# S22 first: a line it drew along the top edge would lie under S11's.
green_slot=1 write_list "$dir/loss/loss.soc" '#KORPLOT' 1 auto 'bench.tab S22 1 2 1 2 1' 'bench.tab S11 1 1 1 1 1'
check_print "KORPLOT loss" "$korplot" "$dir/loss" loss.soc ""
# pdftotext may give "fi" as one ligature character.
text=$(pdftotext -layout "$dir/loss/print.pdf" - 2>/dev/null | sed 's/\xef\xac\x81/fi/g')
grep -q 'S22 .*- no finite value' <<<"$text" ||
  fail "KORPLOT loss: the legend of the S22 that is 0 everywhere does not say it has no finite value"
grep -q 'S11 .*- no finite value' <<<"$text" &&
  fail "KORPLOT loss: the legend of S11 says it has no finite value"

write_four_emitters "$dir/korlobe/four.DAT"
write_list "$dir/korlobe/lobe.dop" '#KORGROTS' 0 '0.3 0.8' 'four.DAT Pattern 1 1 1 1 1'
check_print KORLOBE "$korlobe" "$dir/korlobe" lobe.dop "top bottom"

fail_with_logs "$dir/peak/out.txt" "$dir/loss/out.txt" "$dir/korlobe/out.txt"
echo "PASSED"
