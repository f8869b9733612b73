#!/usr/bin/env bash
# kor_vxx /Arb on a shipped example under a virtual display: the window is
# shown, the run prints its console lines and the program ends with 0.
set -euo pipefail
solver="$1" example="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh"
rm -rf "$work" && mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$example" "$work/"
cd "$work"
rc=0
XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$xvfb_run" "$solver" /Arb "$(basename "$example")" > console.txt 2> errors.txt || rc=$?
cat console.txt
name="$(basename "$example")"
expected="[kor_vxx] File: $name
[kor_vxx] Steps: 1
[kor_vxx] Step 1 of 1: start
[kor_vxx] Step 1 of 1: done
[kor_vxx] RESULT 0: OK - all steps are calculated"
[ "$rc" -eq 0 ] || { echo "exit code $rc"; cat errors.txt; exit 1; }
[ "$(cat console.txt)" = "$expected" ] || { echo "unexpected console lines"; exit 1; }
# The window wrote the recent-file list: it was there.
grep -q "$name" "config/KOR Zedud/Solvixar_X.ini" || { echo "no window profile"; exit 1; }
