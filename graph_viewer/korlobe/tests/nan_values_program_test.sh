#!/usr/bin/env bash
# A binary S-matrix file of another program whose every value is not a
# number is told in KORPLOT's print (run on an X server of its own, File >
# Print by real keys: Ctrl+P, Return, the dialog's own proposal print.pdf
# in $HOME) as a file of infinite values is: its legend says it has no
# finite value, and its frequencies, 3 to 5 GHz, make the X axis.
# The print is read as a reader of it would: its legend and its X labels
# as its text. Every wait is for a state; its bound only ends a test that
# failed.
# Usage: nan_values_program_test.sh KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_reading.sh"
source "$(dirname "${BASH_SOURCE[0]}")/silent_graph_fixtures.sh"
skip_unless_ready xdotool python3 pdftotext

dir=$(fresh_folder "$dir") || exit 1
long_wait=120

# pdf: the X labels of the print, left to right: the line of its text that
# holds the most words, each of them a number.
x_labels() {
  pdftotext -layout "$1" - 2>/dev/null | awk '{
    n = 0
    for (i = 1; i <= NF; i++) if ($i ~ /^[-+0-9.eE]+$/) n++
    if (n == NF && n > best) { best = n; line = $0 }
  } END { print line }'
}

run="$dir/nan"
mkdir -p "$run"
write_nan_smatrix "$run/nan.s"
if print_list "KORPLOT NaN" "$korplot" "$run" nan.s; then
  pid=$printed_pid
  # pdftotext may give "fi" as one ligature character.
  text=$(pdftotext -layout "$run/print.pdf" - 2>/dev/null | sed 's/\xef\xac\x81/fi/g')
  grep -q 'nan\.s .*- no finite value' <<<"$text" ||
    fail "the legend of the graph of NaN values does not say it has no finite value"
  read -r -a labels <<<"$(x_labels "$run/print.pdf")"
  echo "X labels: ${labels[*]}"
  # The X axis runs from the first frequency to the last, in GHz.
  if ((${#labels[@]} < 2)); then
    fail "no X labels in the print"
  elif ! awk -v first="${labels[0]}" -v last="${labels[-1]}" 'BEGIN { exit !(first == 3 && last == 5) }'; then
    fail "the X axis does not run from 3 to 5 GHz: ${labels[*]}"
  fi
  exit_by_menu "$pid" || fail "File > Exit did not end it"
fi

fail_with_logs "$run/out.txt"
echo "PASSED"
