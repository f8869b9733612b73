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

# name program folder list: the program started on the list in the folder
# (its HOME), its print made and waited for; its pid in printed_pid. Says
# what failed and returns 1.
print_list() {
  local name=$1 program=$2 run=$3 list=$4 pid
  mkdir -p "$run/config" && mkdir -m 700 "$run/runtime"
  (cd "$run" && HOME="$run" XDG_CONFIG_HOME="$run/config" CUPS_SERVER="$run/no-print-server" \
    XDG_RUNTIME_DIR="$run/runtime" exec "$program" "$list") >"$run/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  printed_pid=$pid
  if ! until_true $long_wait has_window "$pid"; then
    fail "$name: no window"
    return 1
  fi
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
