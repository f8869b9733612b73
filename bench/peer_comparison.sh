#!/usr/bin/env bash
# Side-by-side node rate of kor_vxx and of the free peer solver MEEP on the
# same 2-D grid: 2048 x 2048 nodes of vacuum, no absorbing layer, one field
# component (Ez), on one core and on all cores of the affinity mask. Each
# program runs a long and a short time span, each the best of three; the
# rate is the difference in node updates over the difference in wall time,
# so set-up cancels.
#
# Not part of CI, nor of scripts/install-deps. Needs Debian's
#   python3-meep-openmpi python3-mpi4py python3-matplotlib openmpi-bin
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

# DELTA 1 mm gives dT = 2.358654336633344 ps; TIME in ns.
write_task() {  # steps folder
  local ns
  ns=$(python3 -c "print($1 * 2.358654336633344e-3)")
  mkdir -p "$2"
  cat >"$2/line.tpl" <<EOF
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX $((side - 2));
Y_MIN 0;
Y_MAX $((side - 2));
DELTA 1;
TIME 0; $ns;
FREQ 10;
#END_PARM
#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; $((side - 2)); 0; $ns; 1; 0;
END_B
#END_TOPOLOGY
#LINK_LIST
T 1; 0; 0;
#END_LINK
#OUTPUT
FILE line;
#END_OUTPUT
#END_STEP
#EOF
EOF
}

seconds_of() {  # command...: the best wall time of three runs
  local best="" t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    best=$(python3 -c "b='$best'; t=$t1 - $t0; print(min(t, float(b)) if b else t)")
  done
  echo "$best"
}

kor_rate() {  # taskset-cpus
  write_task "$shortSteps" "$work/short"
  write_task "$longSteps" "$work/long"
  local ts tl
  ts=$(cd "$work/short" && seconds_of taskset -c "$1" "$solver" /Arb /CPU line.tpl)
  tl=$(cd "$work/long" && seconds_of taskset -c "$1" "$solver" /Arb /CPU line.tpl)
  python3 -c "print(($longSteps - $shortSteps) * ($side - 2) ** 2 / ($tl - $ts))"
}

cat >"$work/peer.py" <<'EOF'
import sys, time
import meep as mp
side, steps = int(sys.argv[1]), int(sys.argv[2])
sim = mp.Simulation(cell_size=mp.Vector3(side, side), resolution=1,
                    sources=[mp.Source(mp.ContinuousSource(frequency=0.05),
                                       component=mp.Ez, center=mp.Vector3())],
                    boundary_layers=[], dimensions=2)
sim.init_sim()
t0 = time.time()
sim.run(until=steps * sim.fields.dt)
if mp.am_master():
    print("peer_seconds", time.time() - t0, flush=True)
EOF

peer_seconds() {  # ranks steps: the best of three runs
  for _ in 1 2 3; do
    mpirun "${mpiRoot[@]}" --bind-to core -np "$1" "$peerPython" "$work/peer.py" "$side" "$2" |
      awk '$1 == "peer_seconds" { print $2 }'
  done | sort -g | head -1
}

peer_rate() {  # ranks
  local ts tl
  ts=$(peer_seconds "$1" "$shortSteps")
  tl=$(peer_seconds "$1" "$longSteps")
  python3 -c "print(($longSteps - $shortSteps) * $side ** 2 / ($tl - $ts))"
}

one=$(kor_rate 0)
all=$(kor_rate "0-$((cores - 1))")
peerOne=$(peer_rate 1)
peerAll=$(peer_rate "$cores")
python3 - "$one" "$all" "$peerOne" "$peerAll" "$cores" <<'EOF'
import sys
one, all_, p1, pn, cores = map(float, sys.argv[1:])
print(f"one core:  kor_vxx {one / 1e6:.0f} M/s, peer {p1 / 1e6:.0f} M/s, ratio {one / p1:.2f}")
print(f"{cores:.0f} cores:  kor_vxx {all_ / 1e6:.0f} M/s, peer {pn / 1e6:.0f} M/s, "
      f"ratio {all_ / pn:.2f}")
EOF
