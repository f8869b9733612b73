# What the window program's whole-program scripts share: the skip without
# xdotool, a fresh work folder and the example's line run for longer.
# Sourced, not run; needs $work.
if ! command -v xdotool > /dev/null; then
  echo "xdotool is not installed: skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
# An X server of its own for each run (the display picked by the server).
xvfb_run="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts" && pwd)/xvfb-run-own"

# example_for steps extra-sed: the example's task with TIME 0; steps; and
# the edits of extra-sed; fails when the example has no TIME 0; 2; line.
example_for() {
  local text
  text="$(sed "s/^TIME 0; 2;/TIME 0; $1;/;$2" "$example")"
  grep -q "^TIME 0; $1;" <<< "$text" || { echo "the example has no TIME 0; 2; line" >&2; return 1; }
  printf '%s\n' "$text"
}
