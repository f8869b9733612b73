#!/usr/bin/env bash
# Programs started together on an X server that resets when its last
# client leaves (a bare Xvfb, as scripts and test runners start it; an
# xinit session), which no other client holds: 24 KORPLOT and 12 window
# solvers (kor_vxx and kor_vxh with a task, no batch switch) started at
# once all show their windows, on two servers in turn. A program's display
# check must not let go of the server before the toolkit's own connection
# is made: the reset that follows drops the connections being made
# ("cannot open display").
# Usage: bare_server_starts.sh Xvfb KORPLOT kor_vxx kor_vxh example.tpl folder
set -u
xvfb=$1 korplot=$(realpath "$2") vxx=$(realpath "$3") vxh=$(realpath "$4")
example=$(realpath "$5")
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_without xdotool "$xvfb"
dir=$(fresh_folder "$6")

# A server of the test's own, without -noreset, fresh for each round (a
# reset after the last round's programs left would meet the next round's
# connections). Its number is drawn at random and taken through Xvfb's lock
# file; it is ready once it has written its number (no client connects
# before the programs do: the server would reset when that one left). It
# logs each client that connects and leaves, with its pid: the test looks
# for windows only once a program holds the server, or its own look, the
# last client to leave, would reset the server under the programs'
# connections being made.
server=""
end_server() {
  [ -z "$server" ] || kill "$server" 2>/dev/null
  [ -z "$server" ] || wait "$server" 2>/dev/null
  server=""
}
trap 'finish; end_server' EXIT
server_ready() { [ -s "$dir/display" ] || gone "$server"; }
start_server() {
  local attempt
  for ((attempt = 0; attempt < 20; attempt++)); do
    number=$((1000 + (RANDOM * 32768 + RANDOM) % 50000))
    [ -e "/tmp/.X$number-lock" ] && continue
    : >"$dir/display"
    "$xvfb" ":$number" -displayfd 3 -nolisten tcp -audit 4 -screen 0 1280x1024x24 \
      3>"$dir/display" 2>"$dir/server.log" &
    server=$!
    until_true "$wait_bound" server_ready
    [ -s "$dir/display" ] && break
    end_server
  done
  [ -n "$server" ] || {
    echo "FAILED: Xvfb did not start"
    cat "$dir/server.log"
    exit 1
  }
  export DISPLAY=":$number"
}

# Every program in a folder of its own, held at a gate until all are
# ready, then let go at the same moment: each holds the gate (a FIFO) open
# for reading and waits for its end of file, which comes once the test
# closes the one writer.
# program folder file: started at the gate.
start_at_gate() {
  (cd "$2" && exec 3>&- 4<"$gate" && : >ready && read -r _ <&4
    XDG_CONFIG_HOME="$2/config" XDG_RUNTIME_DIR="$2/runtime" exec "$1" "$3" 4<&-) \
    >"$2/out.txt" 2>&1 &
  pids+=($!)
  folders+=("$2")
}
shown_or_gone() { has_window "$1" || gone "$1"; }
# One of the programs started holds a connection to the server (its
# "connected" line, with no "disconnected" line of that client after it).
program_holds_server() {
  awk -v pids=" ${pids[*]} " '
    function client() { match($0, /client [0-9]+/); return substr($0, RSTART + 7, RLENGTH - 7) }
    / connected from / {
      c = client()
      match($0, /pid=[0-9]+/)
      held[c] = index(pids, " " substr($0, RSTART + 4, RLENGTH - 4) " ") > 0
    }
    / disconnected/ { delete held[client()] }
    END { for (c in held) if (held[c]) exit 0; exit 1 }' "$dir/server.log"
}
all_ready() { [ "$(ls "$round_dir"/*/ready 2>/dev/null | wc -l)" -eq "${#pids[@]}" ]; }
# Twice, the chance of a start that meets a reset being small each time.
for round in 1 2; do
  start_server
  round_dir="$dir/round_$round"
  gate="$round_dir/gate"
  mkdir -p "$round_dir"
  mkfifo "$gate"
  exec 3<>"$gate"
  pids=() names=() folders=()
  for ((i = 0; i < 24; i++)); do
    folder="$round_dir/korplot_$i"
    mkdir -p -m 700 "$folder/runtime"
    write_two_port_file "$folder/line.s2p"
    start_at_gate "$korplot" "$folder" line.s2p
    names+=("round $round: KORPLOT $i")
  done
  for ((i = 0; i < 12; i++)); do
    solver=$vxx
    ((i % 2)) && solver=$vxh
    folder="$round_dir/$(basename "$solver")_$i"
    mkdir -p -m 700 "$folder/runtime"
    cp "$example" "$folder/"
    start_at_gate "$solver" "$folder" "$(basename "$example")"
    names+=("round $round: $(basename "$solver") $i")
  done
  until_true "$wait_bound" all_ready || fail "round $round: not every program reached the gate"
  exec 3>&-
  until_true "$wait_bound" program_holds_server ||
    fail "round $round: no program connected to the server"

  for index in "${!pids[@]}"; do
    pid=${pids[$index]}
    until_true "$wait_bound" shown_or_gone "$pid"
    if ! has_window "$pid"; then
      fail "${names[$index]}: no window (it ended, or none came)"
      cat "${folders[$index]}/out.txt"
    fi
  done
  finish
  end_server
done

[ "$failures" -eq 0 ] || exit 1
echo "passed"
