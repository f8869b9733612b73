#!/usr/bin/env bash
# Side-by-side node rate of kor_vxx and of the free peer solver MEEP on the
# same 2-D grids of 2048 x 2048 nodes, one field component (Ez), on one
# core and on all cores of the affinity mask, for two tasks:
#   vacuum: a driven port column at the left edge, no absorbing layer;
#   line:   a TEM line: a MAGNETIC port on each side column, MAGNETIC walls
#           along the top and bottom rows, a single-frequency SMATRIX; the
#           peer drives the left column and keeps single-frequency sums of
#           both side columns (its cell walls conduct).
# Each program runs a long and a short time span, each the best of three;
# the rate is the difference in node updates over the difference in wall
# time, so set-up cancels. The peer is timed on two paths: sim.run and its
# plain stepping loop (fields.step() after init_sim), its fastest; the
# ratio is taken against the faster of the two. The peer's times are those
# of its stepping loop alone, so kor_vxx's rate is also given from its time
# loop alone (the "Time loop, total (wall)" of its /Time report): the
# whole program's difference carries the noise of the grid's page faults,
# which on a virtual machine vary by tenths of a second from run to run.
#
# Not part of CI, nor of scripts/install-deps. Needs Debian's
#   python3-meep-openmpi python3-mpi4py python3-matplotlib openmpi-bin
# Without them only the kor_vxx figures are printed.
#
#   bash bench/peer_comparison.sh [build/release/bin/kor_vxx]
# The peer runs under Debian's own interpreter (PEER_PYTHON, default
# /usr/bin/python3), where its packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
solver="$(realpath "${1:-build/release/bin/kor_vxx}")"
side=2048
shortSteps=200
longSteps=1200
cores=$(nproc)
peerPython="${PEER_PYTHON:-/usr/bin/python3}"
mpiRoot=()
if [ "$(id -u)" = 0 ]; then mpiRoot=(--allow-run-as-root); fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source bench/line_task.sh

# The best wall time of the whole program and the best of its time loop,
# of three runs in the current folder.
kor_seconds() {  # taskset-cpus
  local best="" bestLoop="" t0 t1 loop
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    taskset -c "$1" "$solver" /Arb /CPU /Time line.tpl >/dev/null 2>&1
    t1=$(date +%s.%N)
    loop=$(awk '/Time loop, total \(wall\)/ { print $(NF-2) }' line.timing_*.txt)
    best=$(python3 -c "b='$best'; t=$t1 - $t0; print(min(t, float(b)) if b else t)")
    bestLoop=$(python3 -c "b='$bestLoop'; t=$loop; print(min(t, float(b)) if b else t)")
  done
  echo "$best $bestLoop"
}

kor_rate() {  # task taskset-cpus: the whole program's rate and the time loop's
  write_task "$1" "$shortSteps" "$work/$1-short"
  write_task "$1" "$longSteps" "$work/$1-long"
  local ts tl
  ts=$(cd "$work/$1-short" && kor_seconds "$2")
  tl=$(cd "$work/$1-long" && kor_seconds "$2")
  python3 -c "
s, l = map(float, '$ts'.split()), map(float, '$tl'.split())
(ws, ls), (wl, ll) = s, l
n = ($longSteps - $shortSteps) * ($side - 2) ** 2
print(n / (wl - ws), n / (ll - ls))"
}

cat >"$work/peer.py" <<'PEER'
# argv: side steps task (vacuum|line) path (run|step)
import sys, time
import meep as mp
side, steps, task, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
fcen = 0.05
edge = side / 2 - 1
if task == "vacuum":
    sources = [mp.Source(mp.ContinuousSource(frequency=fcen), component=mp.Ez,
                         center=mp.Vector3())]
else:
    sources = [mp.Source(mp.ContinuousSource(frequency=fcen), component=mp.Ez,
                         center=mp.Vector3(-edge, 0), size=mp.Vector3(0, side - 4))]
sim = mp.Simulation(cell_size=mp.Vector3(side, side), resolution=1, sources=sources,
                    boundary_layers=[], dimensions=2)
if task == "line":
    # Single-frequency sums over both side columns, as the ports' S-matrix.
    for x in (-edge, edge):
        sim.add_flux(fcen, 0, 1, mp.FluxRegion(center=mp.Vector3(x, 0),
                                                size=mp.Vector3(0, side - 4)))
sim.init_sim()
t0 = time.time()
if path == "run":
    sim.run(until=steps * sim.fields.dt)
else:
    for _ in range(steps):
        sim.fields.step()
if mp.am_master():
    print("peer_seconds", time.time() - t0, flush=True)
PEER

peer_seconds() {  # ranks steps task path: the best of three runs
  for _ in 1 2 3; do
    mpirun "${mpiRoot[@]}" --bind-to core -np "$1" "$peerPython" "$work/peer.py" "$side" "$2" \
      "$3" "$4" | awk '$1 == "peer_seconds" { print $2 }'
  done | sort -g | head -1
}

peer_rate() {  # ranks task path
  local ts tl
  ts=$(peer_seconds "$1" "$shortSteps" "$2" "$3")
  tl=$(peer_seconds "$1" "$longSteps" "$2" "$3")
  python3 -c "print(($longSteps - $shortSteps) * $side ** 2 / ($tl - $ts))"
}

peerFound=1
if ! "$peerPython" -c "import meep" >/dev/null 2>&1 || ! command -v mpirun >/dev/null; then
  peerFound=0
  echo "the peer is not installed (see the packages above): kor_vxx figures only" >&2
fi
for task in vacuum line; do
  one=$(kor_rate "$task" 0)
  all=$(kor_rate "$task" "0-$((cores - 1))")
  rates=(0 0 0 0)
  if [ "$peerFound" = 1 ]; then
    rates=("$(peer_rate 1 "$task" run)" "$(peer_rate 1 "$task" step)"
      "$(peer_rate "$cores" "$task" run)" "$(peer_rate "$cores" "$task" step)")
  fi
  python3 - "$task" $one $all "${rates[@]}" "$cores" <<'REPORT'
import sys
task = sys.argv[1]
one, oneLoop, all_, allLoop, run1, step1, runN, stepN, cores = map(float, sys.argv[2:])
def line(label, kor, korLoop, run, step):
    text = f"{task:6} {label}: kor_vxx {kor / 1e6:.0f} M/s (time loop {korLoop / 1e6:.0f} M/s)"
    if run > 0 and step > 0:
        peer = max(run, step)
        text += (f", peer {run / 1e6:.0f} M/s (sim.run), {step / 1e6:.0f} M/s (fields.step),"
                 f" ratio {kor / peer:.2f} (time loop {korLoop / peer:.2f})")
    print(text)
line("one core", one, oneLoop, run1, step1)
line(f"{cores:.0f} cores", all_, allLoop, runN, stepN)
REPORT
done
