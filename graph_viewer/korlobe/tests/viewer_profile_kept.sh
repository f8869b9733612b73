#!/usr/bin/env bash
# KORPLOT's profile and Qt's own settings file as a user's programs leave
# them (run under xvfb-run -a), with real key presses through xdotool:
# - a profile that starts with a UTF-8 byte-order mark: its first section
#   is the one the program stores into (no second copy), and the mark stays;
# - a list with a 5 MB "#EditorFileName": the zoom saves the list, the
#   profile is not grown past what the program reads back (said once), and
#   the next start keeps its settings;
# - Qt's own settings file, a link to a file of another user (root only):
#   a file dialog opened and closed leaves it that user's.
# Usage: viewer_profile_kept.sh KORPLOT scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korplot=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool stat head tr

dir=$(fresh_folder "$dir")

# Bound of each wait, in seconds; it only ends a run that failed.
wait_bound=60
mark=$'\xEF\xBB\xBF'

# keys...: pressed in the main window of pid once it alone shows.
press() {
  local pid=$1
  shift
  until_true $wait_bound settled "$pid" && has_window "$pid" &&
    timeout 10 xdotool windowfocus --sync "$(window_of "$pid")" key --delay 50 "$@" 2>/dev/null
}
# pid count: Escape pressed in the dialog of pid until only count windows
# show (a key pressed before the dialog has the focus is lost).
close_dialog() {
  local pid=$1 count=$2 main window attempt
  main=$(window_of "$pid")
  for ((attempt = 0; attempt < 10; attempt++)); do
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$window" = "$main" ] && continue
      timeout 10 xdotool windowfocus --sync "$window" key Escape 2>/dev/null
    done
    until_true 3 not_more_windows_than "$pid" "$count" && return 0
  done
  return 1
}
not_more_windows_than() { ! more_windows_than "$@"; }
# run folder list: KORPLOT started in folder on list with the folder's
# settings; its pid in $pid.
run() {
  (cd "$1" && XDG_CONFIG_HOME="$1/config" exec "$korplot" "$2") >>"$1/out.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  until_true $wait_bound has_window "$pid" || fail "$1: no window"
}
# folder [line]: a list whose graph is a file that does not exist, with the
# parameter line given.
write_list() {
  { printf '#KORPLOT\r\n#nYType 0\r\n'; [ -n "${2:-}" ] && printf '%s\r\n' "$2"; printf 'a.x A 1 1 1 1 1\r\n'; } \
    >"$1/l.soc"
}
profile_of() { echo "$1/config/KOR Zedud/KORPLOT.ini"; }

# 1. A byte-order mark before the profile's first section.
bom=$dir/bom
mkdir -p "$bom/config/KOR Zedud"
write_list "$bom"
printf '%s[%%23KORGROTS]\nhand=kept\n' "$mark" >"$(profile_of "$bom")"
run "$bom" l.soc
# The zoom saves the list and its parameters into the profile's section.
press "$pid" y || fail "byte-order mark: Zoom +Y was not pressed"
until_true $wait_bound grep -q '^#Ymax 0.75' "$bom/l.soc" || fail "byte-order mark: the zoom was not saved"
exit_by_menu "$pid" || fail "byte-order mark: File > Exit did not end it"
profile=$(profile_of "$bom")
[ "$(head -c 3 "$profile")" = "$mark" ] || fail "byte-order mark: the mark is gone"
[ "$(head -n 2 "$profile")" = "$mark[%23KORGROTS]"$'\n'"hand=kept" ] &&
  [[ "$(sed -n 3p "$profile")" == %23KORGROTS=* ]] ||
  fail "byte-order mark: the parameters are not in the first section"
[ "$(grep -c '\[%23KORGROTS\]' "$profile")" = 1 ] || fail "byte-order mark: the section is there twice"

# 2. A 5 MB editor name in a list, saved by a zoom (Zoom +Y).
large=$dir/large
mkdir -p "$large"
write_list "$large" "#EditorFileName $(head -c 5242880 /dev/zero | tr '\0' e)"
run "$large" l.soc
press "$pid" y || fail "large value: Zoom +Y was not pressed"
until_true $wait_bound grep -q '^#Ymax 0.75' "$large/l.soc" || fail "large value: the zoom was not saved"
exit_by_menu "$pid" || fail "large value: File > Exit did not end it"
profile=$(profile_of "$large")
[ "$(stat -c %s "$profile")" -le $((4 << 20)) ] || fail "large value: the profile grew past 4 MB"
[ "$(grep -c '^KORPLOT: A value is not stored: ' "$large/out.txt")" = 1 ] ||
  fail "large value: the refusal was not said once"
write_list "$large"
run "$large" l.soc
exit_by_menu "$pid" || fail "large value: the second start did not end"
grep -q 'Settings are not kept' "$large/out.txt" && fail "large value: the settings were switched off"

# 3. Qt's own settings file of another user, reached through a link.
if [ "$(id -u)" = 0 ]; then
  qt=$dir/qt
  mkdir -p "$qt/config" "$qt/dotfiles"
  write_list "$qt"
  printf '[General]\nkept=1\n' >"$qt/dotfiles/QtProject.conf"
  chown nobody:nogroup "$qt/dotfiles/QtProject.conf"
  chmod 640 "$qt/dotfiles/QtProject.conf"
  ln -s "$qt/dotfiles/QtProject.conf" "$qt/config/QtProject.conf"
  run "$qt" l.soc
  before=$(visible_count "$pid")
  press "$pid" ctrl+o || fail "Qt's settings: File > Open was not pressed"
  until_true $wait_bound more_windows_than "$pid" "$before" || fail "Qt's settings: no file dialog"
  close_dialog "$pid" "$before" || fail "Qt's settings: the file dialog did not close"
  exit_by_menu "$pid" || fail "Qt's settings: File > Exit did not end it"
  conf=$qt/dotfiles/QtProject.conf
  grep -q 'FileDialog' "$conf" || fail "Qt's settings: the dialog's state was not stored"
  [ "$(stat -c '%U:%G %a' "$conf")" = "nobody:nogroup 640" ] ||
    fail "Qt's settings: now $(stat -c '%U:%G %a' "$conf")"
  [ -L "$qt/config/QtProject.conf" ] || fail "Qt's settings: the link was replaced"
else
  echo "not root: the case of Qt's settings of another user is skipped"
fi

if [ "$failures" -ne 0 ]; then
  for log in "$dir"/*/out.txt; do
    echo "== $log"
    cut -c1-300 "$log"
  done
  exit 1
fi
echo "profiles kept: one section after the mark, no profile too large, Qt's file its owner's"
