#!/usr/bin/env bash
# The ports' time in both modes on the line of peer_comparison.sh (2048 x
# 2048 nodes, MAGNETIC ports on both side columns, MAGNETIC walls along the
# top and bottom, SMATRIX, DELTA 1 mm, 1200 steps), on all cores: the time
# loop and C1 (port excitation) of each solver's /Time report, on the
# machine as it is and under a busy loop on every core started here. The
# solvers run in turn, round after round, so a machine shared with other
# work loads them alike; the figures are the medians of the rounds.
#
#   bash bench/port_modes.sh [rounds] solver...   (default: both of build/release)
# A solver is a path to kor_vxx or kor_vxh (its mode is taken from the
# name), so a build before a change can run beside the one after it.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
shift || true
solvers=("$@")
if [ ${#solvers[@]} -eq 0 ]; then
  solvers=(build/release/bin/kor_vxx build/release/bin/kor_vxh)
fi
side=2048
work="$(mktemp -d)"
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap 'stop_busy; rm -rf "$work"' EXIT
source bench/line_task.sh
write_task line 1200 "$work/line"

# "loop c1" of one run of solver in the task's folder.
run_once() {  # solver
  (cd "$work/line" && rm -f line.timing_*.txt &&
    KOR_GPU=0 "$1" /Arb /CPU /Time line.tpl >/dev/null 2>&1 || true
    awk '/Time loop, total \(wall\)/ { loop = $(NF-2) }
         /C1 Port excitation/ { c1 = $(NF-2) }
         END { print loop, c1 }' line.timing_*.txt)
}

measure() {  # label
  local -A loops c1s
  for ((r = 0; r < rounds; r++)); do
    for s in "${solvers[@]}"; do
      read -r loop c1 < <(run_once "$(realpath "$s")")
      loops[$s]+="$loop "
      c1s[$s]+="$c1 "
    done
  done
  for s in "${solvers[@]}"; do
    python3 - "$1" "$s" "${loops[$s]}" "${c1s[$s]}" <<'REPORT'
import statistics, sys
label, solver, loops, c1s = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()
med = lambda v: statistics.median(map(float, v))
print(f"{label:7} {solver}: time loop {med(loops):.3f} s, C1 {med(c1s):.3f} s"
      f" (loops {' '.join(loops)}; C1 {' '.join(c1s)})")
REPORT
  done
}

measure "as is"
for ((c = 0; c < $(nproc); c++)); do
  (while :; do :; done) &
  busy+=($!)
done
measure "loaded"
stop_busy
