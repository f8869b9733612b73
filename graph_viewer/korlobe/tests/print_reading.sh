# Helpers of the program tests that read a graph viewer's print, sourced
# after scripts/program-test-harness.sh. The print is made as a user makes
# it (File > Print by real keys: Ctrl+P, Return, the dialog's own proposal
# print.pdf in $HOME) and read as a reader of it would: its text, and its
# page rasterised without smoothing (print_page.py beside this file).

# Where print_page.py is, for the scripts' Python.
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"

# The style slots' line: markers red, slot ${green_slot:-0} green (0x00ff00
# either way round), the others black.
slot_colors() {
  local line='#sDrawPointColor 255;' k
  for ((k = 0; k < 16; k++)); do line+=" $([ $k = "${green_slot:-0}" ] && echo 65280 || echo 0); 0; 1;"; done
  printf '%s' "$line"
}

readable_pdf() { [ -s "$1" ] && pdftotext "$1" /dev/null 2>/dev/null; }

# pdf ppm: the page rasterised at 100 dpi without smoothing.
rasterise() { pdftoppm -r 100 -aa no -aaVector no "$1" >"$2"; }

# "<height> <columns>": the largest vertical extent, in pixels at 100 dpi,
# of the green pixels within one column of the page, and the number of
# columns that hold green.
curve_extent() {
  rasterise "$1" "$2" || return 1
  python3 - "$2" <<'END'
import sys
from print_page import read_page
width, height, row_of = read_page(sys.argv[1])
top, bottom = {}, {}
for y in range(height):
    row = row_of(y)
    for x in range(width):
        r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
        if g >= 200 and r <= 60 and b <= 60:
            top.setdefault(x, y)
            bottom[x] = y
print(max((bottom[x] - top[x] + 1 for x in top), default=0), len(top))
END
}

# pdf ppm: "<columns> <rows>" of the curve's green within the plot, whose
# top and bottom edges are the first and last rows that hold a long line of
# the grid drawn in blue (the legend's sample of the green line lies above
# them): the number of columns that hold green, and the rows from the
# first that holds green to the last; "no-grid" without a blue grid.
plot_curve() {
  rasterise "$1" "$2" || return 1
  python3 - "$2" <<'END'
import sys
from print_page import read_page
width, height, row_of = read_page(sys.argv[1])
def only(row, x, channel):
    return all(v >= 200 if k == channel else v <= 60 for k, v in enumerate(row[3 * x:3 * x + 3]))
grid = [y for y in range(height) if sum(only(row_of(y), x, 2) for x in range(width)) >= 30]
if not grid:
    print("no-grid")
    sys.exit()
columns, rows = set(), []
for y in range(grid[0], grid[-1] + 1):
    green = [x for x in range(width) if only(row_of(y), x, 1)]
    columns.update(green)
    if green:
        rows.append(y)
print(len(columns), rows[-1] - rows[0] + 1 if rows else 0)
END
}

# name program folder list: the program started on the list in the folder
# (its HOME), its print made and waited for; its pid in printed_pid. Says
# what failed and returns 1.
print_list() {
  local name=$1 program=$2 run=$3 list=$4 pid
  mkdir -p "$run/config" && mkdir -p -m 700 "$run/runtime"
  (cd "$run" && HOME="$run" XDG_CONFIG_HOME="$run/config" CUPS_SERVER="$run/no-print-server" \
    XDG_RUNTIME_DIR="$run/runtime" exec "$program" "$list") >"$run/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  printed_pid=$pid
  if ! until_true $long_wait has_window "$pid"; then
    fail "$name: no window"
    return 1
  fi
  print_again "$name" "$pid" "$run"
}

# name pid folder: the print of the program pid (started by print_list in
# the folder) made anew as print.pdf and waited for. Says what failed and
# returns 1.
print_again() {
  local name=$1 pid=$2 run=$3
  # The dialog's proposal is the same file: gone, it asks nothing.
  rm -f "$run/print.pdf"
  if ! open_print_dialog "$pid"; then
    fail "$name: Ctrl+P showed no print dialog"
    return 1
  fi
  timeout 10 xdotool windowfocus --sync "$(windows_named "$pid" Print | head -1)" key Return 2>/dev/null
  if ! until_true $long_wait readable_pdf "$run/print.pdf"; then
    fail "$name: no print.pdf"
    return 1
  fi
}
