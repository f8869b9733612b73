#!/usr/bin/env bash
# kor_vxx /Arb with its profile's name (Solvixar_X.ini) holding a device, a
# FIFO, a socket, a folder or a link: every run ends with its RESULT line,
# no planted node is replaced, a FIFO, block device, socket or folder is
# said once on the console ("the settings are not kept"), a character device
# keeps nothing without a word, and a link to a regular file is followed.
# Device nodes are made in the work folder (root only; skipped otherwise);
# the test needs xvfb-run.
set -euo pipefail
solver="$(realpath "$1")" example="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/program-test-harness.sh"
rm -rf "$work" && mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$example" "$work/task.tpl"

cases=(fifo fifo_link folder dotfiles)
# A socket is made by python3 where it is installed.
if command -v python3 > /dev/null; then
  cases+=(socket)
else
  echo "no python3: the socket case is skipped"
fi
if [ "$(id -u)" = 0 ]; then
  cases+=(chr chr_link blk)
else
  echo "not root: the device cases are skipped"
fi

# plant name profile: puts the case's kind at the profile's name; prints
# the node that must stay as it is.
plant() {
  local name="$1" profile="$2" dir="$work/$1"
  case "$name" in
    fifo) mkfifo "$profile" && echo "$profile" ;;
    fifo_link) mkfifo "$dir/pipe" && ln -s "$dir/pipe" "$profile" && echo "$dir/pipe" ;;
    socket) make_socket "$profile" && echo "$profile" ;;
    folder) mkdir "$profile" && echo "$profile" ;;
    dotfiles) mkdir "$dir/dotfiles" && ln -s "$dir/dotfiles/Solvixar_X.ini" "$profile" &&
      echo "$profile" ;;
    chr) mknod "$profile" c 1 3 && echo "$profile" ;;
    chr_link) mknod "$dir/null" c 1 3 && ln -s "$dir/null" "$profile" && echo "$dir/null" ;;
    blk) mknod "$profile" b 7 200 && echo "$profile" ;;
  esac
}

node_state() { stat -c '%F %i %t:%T' "$1"; }

for name in "${cases[@]}"; do
  dir="$work/$name"
  mkdir -p "$dir/config/KOR Zedud"
  cp "$work/task.tpl" "$dir/"
  node="$(plant "$name" "$dir/config/KOR Zedud/Solvixar_X.ini")"
  node_state "$node" > "$dir/before.txt"
done

# One virtual display for all cases; each run is bounded (a hang ends as 124).
XDG_RUNTIME_DIR="$work/runtime" \
  timeout 1800 "$xvfb_run" bash -c '
    solver="$1" work="$2"
    shift 2
    for name in "$@"; do
      cd "$work/$name"
      code=0
      XDG_CONFIG_HOME="$work/$name/config" timeout 300 "$solver" /Arb task.tpl \
        > console.txt 2> errors.txt < /dev/null || code=$?
      echo "$code" > code.txt
    done
  ' run "$solver" "$work" "${cases[@]}"

failed=0
fail_case() {
  echo "$1: $2"
  cat "$work/$1/console.txt" "$work/$1/errors.txt" 2> /dev/null || true
  failed=1
}
for name in "${cases[@]}"; do
  dir="$work/$name"
  profile="$dir/config/KOR Zedud/Solvixar_X.ini"
  code="$(cat "$dir/code.txt" 2> /dev/null || echo none)"
  [ "$code" = 0 ] || fail_case "$name" "exit code $code (124: it hung)"
  grep -q "RESULT 0" "$dir/console.txt" || fail_case "$name" "no RESULT 0 line"
  case "$name" in
    dotfiles)
      [ -L "$profile" ] || fail_case "$name" "the link was replaced"
      grep -q "task.tpl" "$dir/dotfiles/Solvixar_X.ini" || fail_case "$name" "nothing kept at the link's file"
      ;;
    *)
      node="$profile"
      case "$name" in fifo_link) node="$dir/pipe" ;; chr_link) node="$dir/null" ;; esac
      [ "$(node_state "$node")" = "$(cat "$dir/before.txt")" ] || fail_case "$name" "the planted node changed"
      case "$name" in fifo_link | chr_link) [ -L "$profile" ] || fail_case "$name" "the link was replaced" ;; esac
      said="$(grep -c "Settings are not kept: $profile: not a regular file" "$dir/errors.txt" || true)"
      case "$name" in
        chr | chr_link) [ "$said" = 0 ] || fail_case "$name" "a character device was reported" ;;
        *) [ "$said" = 1 ] || fail_case "$name" "said $said times that the settings are not kept" ;;
      esac
      ;;
  esac
done
[ "$failed" = 0 ] && echo "every planted profile: the run ended, nothing replaced"
exit "$failed"
