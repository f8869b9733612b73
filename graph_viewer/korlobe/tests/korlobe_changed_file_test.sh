#!/usr/bin/env bash
# KORLOBE on emitter files that are replaced while it computes them (run
# under xvfb-run -a); the replacement is a steered copy moved over the file:
# - a file replaced during its computation is reloaded at a later file
#   check, and its result file shows the steered pattern; a second start on
#   the file shows it too (a cache of the old bytes would show broadside);
# - a list's small file replaced while the next, slow file computes is
#   reloaded at a later file check and its result file shows the steered
#   pattern;
# - the first file of an expression graph replaced is reloaded at a later
#   file check likewise.
# Every wait is for a state (the wait window, a result file written or
# showing the new emitters); its bound only ends a test that failed.
# Usage: korlobe_changed_file_test.sh KORLOBE scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool awk touch

rm -rf "$dir"
mkdir -p "$dir/replaced" "$dir/list" "$dir/expression"

# Bound of the waits, in seconds (the file timer checks every 10 s, and a
# reload of the slow array takes a few more).
long_wait=120

# The wait window of pid is shown: a window of that pid AND with that name
# (without --all, xdotool takes a window matching either).
computing() {
  [ -n "$(xdotool search --all --onlyvisible --pid "$1" --name "PLEASE WAIT" 2>/dev/null)" ]
}
not_computing() { ! computing "$1"; }

# write_dat file count phase-step-degrees: a line of emitters 150 mm apart
# (half a wavelength at 1 GHz) from the origin, emitter i with phase
# step x i.
write_dat() {
  local file=$1 count=$2 step=$3 i
  {
    printf 'Frequence = 1 Ghz;\r\nN = %d;\r\n1.\r\n' "$count"
    for ((i = 0; i < count; i++)); do
      printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = %d degree;\r\n' \
        $((i + 1)) $((i * 150)) $((i * step))
    done
  } >"$file"
}
# The slow array: more emitters than a cache is kept for, so a second start
# reads the cache; its directivity integral takes seconds.
slow_count=401
step=45
# replace file count: the same line with the phase step, written
# beside it and moved over it, as an editor or a rerun saves.
replace() {
  write_dat "$1.new" "$2" "$step"
  mv "$1.new" "$1"
}
# A file written a minute ago: its replacement differs in write time too.
write_old() {
  write_dat "$1" "$2" 0
  touch -d '-1 minute' "$1"
}

# The result file's second emitter has the phase step (it lists the
# emitter file as read).
shows_steered_emitters() {
  [ -f "$1" ] && grep -q "^2   X = [^;]*; Y = [^;]*; Amplitude = [^;]*; Faza = $step degree;" "$1"
}
# The angle of the result file's largest amplitude, folded into 0..180
# degrees (a line on the x axis has the same pattern at -phi).
peak_angle() {
  awk -F'\t' 'NF == 3 && $1 + 0 == $1 && $2 > best { best = $2; angle = $1 }
    END {
      a = angle % 360; if (a < 0) a += 360; if (a > 180) a = 360 - a
      printf "%.3f\n", a
    }' "$1"
}
# The steered beam of the array factor: k d cos(phi) + step = 0, with
# k d = 360 F d / c degrees.
expected_peak=$(awk -v step=$step 'BEGIN {
  kd = 360 * 1e9 * 0.150 / 299792458
  c = -step / kd
  printf "%.3f\n", atan2(sqrt(1 - c * c), c) * 180 / 3.141592653589793
}')
# The result grids' steps are 1.3 degrees (small arrays) and 0.36 degrees
# (large); broadside (90) is far outside.
peak_tolerance=1.5
# check_steered result what: the result shows the steered array and beam.
check_steered() {
  local peak
  if ! shows_steered_emitters "$1"; then
    fail "$2: $1 does not list the steered emitters"
    return
  fi
  peak=$(peak_angle "$1")
  if ! awk -v p="$peak" -v e="$expected_peak" -v t=$peak_tolerance \
    'BEGIN { d = p - e; exit !(d <= t && d >= -t) }'; then
    fail "$2: the peak of $1 is at $peak degrees, the steered array's at $expected_peak"
  fi
}

# 1. A file replaced while KORLOBE computes it.
folder="$dir/replaced"
result="$folder/far.DAT~~tempDia1"
write_old "$folder/far.DAT" $slow_count 0
start "$korlobe" "$folder" far.DAT
first=${pids[-1]}
if ! until_true $long_wait computing "$first"; then
  fail "KORLOBE far.DAT showed no wait window"
elif [ -f "$result" ]; then
  fail "far.DAT was computed before it could be replaced (make the array slower)"
else
  replace "$folder/far.DAT" $slow_count 0
  if ! until_true $long_wait test -f "$result"; then
    fail "KORLOBE far.DAT wrote no result file"
  elif shows_steered_emitters "$result"; then
    fail "far.DAT was replaced before it was read (the wait window came early)"
  elif ! until_true $long_wait not_computing "$first"; then
    # The main window stays: only a search for the wait window itself ends.
    fail "the wait window of far.DAT was still found after its result was written"
  fi
  # The later file check reloads the new bytes.
  if ! until_true $long_wait shows_steered_emitters "$result"; then
    fail "the replaced far.DAT was not reloaded"
  else
    check_steered "$result" "reload of the replaced far.DAT"
  fi
fi
stop "$first"
# A second start reads the file (or its cache) again.
written=$(stat -c %y "$result" 2>/dev/null)
start "$korlobe" "$folder" far.DAT
if ! until_true $long_wait changed_since "$result" "$written"; then
  fail "a second KORLOBE far.DAT wrote no result file"
else
  check_steered "$result" "second start on the replaced far.DAT"
fi
stop "${pids[-1]}"

# 2. A list's small file replaced while its slow file computes.
folder="$dir/list"
small_result="$folder/small.DAT~~tempDia1"
slow_result="$folder/far.DAT~~tempDia1"
write_old "$folder/small.DAT" 8
write_old "$folder/far.DAT" $slow_count 0
printf '#KORGROTS\r\nsmall.DAT small 1 1 1 1 1\r\nfar.DAT far 1 1 1 1 1\r\n' >"$folder/two.dop"
start "$korlobe" "$folder" two.dop
if ! until_true $long_wait test -f "$small_result"; then
  fail "KORLOBE two.dop wrote no result file for small.DAT"
elif [ -f "$slow_result" ]; then
  fail "far.DAT of two.dop was computed before small.DAT could be replaced"
else
  replace "$folder/small.DAT" 8
  if ! until_true $long_wait shows_steered_emitters "$small_result"; then
    fail "small.DAT of two.dop, replaced during the load, was not reloaded"
  else
    check_steered "$small_result" "reload of the replaced small.DAT"
  fi
fi

# 3. The first file of an expression graph replaced: every file of the
# expression is watched, not only its last.
folder="$dir/expression"
first_result="$folder/first.DAT~~tempDia1"
write_old "$folder/first.DAT" 8
write_old "$folder/last.DAT" 8
printf '#KORGROTS\r\n{[first.DAT]+[last.DAT]} sum 1 1 1 1 1\r\n' >"$folder/sum.dop"
start "$korlobe" "$folder" sum.dop
if ! until_true $long_wait test -f "$folder/last.DAT~~tempDia1"; then
  fail "KORLOBE sum.dop wrote no result file for last.DAT"
elif shows_steered_emitters "$first_result"; then
  fail "first.DAT of sum.dop was steered before it was replaced"
else
  replace "$folder/first.DAT" 8
  if ! until_true $long_wait shows_steered_emitters "$first_result"; then
    fail "first.DAT of the expression in sum.dop, replaced, was not reloaded"
  else
    check_steered "$first_result" "reload of the replaced first.DAT of an expression"
  fi
fi

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do echo "== $log"; cat "$log"; done
  exit 1
fi
echo "passed"
