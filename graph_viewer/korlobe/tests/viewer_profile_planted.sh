#!/usr/bin/env bash
# KORPLOT, KORLOBE and Ornavux started with their profile's name
# ($XDG_CONFIG_HOME/KOR Zedud/<program>.ini) holding a FIFO that nobody
# writes, a folder or a character device (made with mknod here; root only):
# each shows its window within a bounded time and ends by File > Exit with
# the node as it was; the FIFO and the folder are said once on the console
# ("Settings are not kept"), a character device keeps nothing without a
# word. Run under xvfb-run -a.
# Usage: viewer_profile_planted.sh KORPLOT KORLOBE Ornavux scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
programs=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")")
dir=$4

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool stat mkfifo

dir=$(fresh_folder "$dir")
echo "leak:libdbus-1.so" >"$dir/lsan.supp"
export LSAN_OPTIONS="suppressions=$dir/lsan.supp"

# none: nothing planted, so the profile is written (the planted cases then
# prove that the same saves left the node alone).
cases=(none fifo folder)
if [ "$(id -u)" = 0 ]; then
  cases+=(chr)
else
  echo "not root: the character device case is skipped"
fi

# Bound of each wait, in seconds; it only ends a run that failed.
wait_bound=60

plant() {
  case "$1" in
    none) ;;
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    chr) mknod "$2" c 1 3 ;;
  esac
}
node_state() { stat -c '%F %i %t:%T %s %Y' "$1"; }
# Ornavux stores its view when it changes (KORPLOT and KORLOBE store at
# exit): Ctrl+Num+4 turns it.
rotate_view() {
  until_true 10 settled "$1" || return 1
  timeout 10 xdotool windowfocus --sync "$(window_of "$1")" key ctrl+KP_4 2>/dev/null
}

for program in "${programs[@]}"; do
  name=$(basename "$program")
  for kind in "${cases[@]}"; do
    run="$dir/$name-$kind"
    profile="$run/config/KOR Zedud/$name.ini"
    mkdir -p "$(dirname "$profile")"
    plant "$kind" "$profile"
    before=$(node_state "$profile" 2>/dev/null)
    (cd "$run" && XDG_CONFIG_HOME="$run/config" exec "$program") >"$run/out.txt" 2>&1 &
    pid=$!
    pids+=("$pid")
    if ! until_true $wait_bound has_window "$pid"; then
      fail "$name, $kind at the profile: no window (a hang?)"
    elif [ "$name" = Ornavux ] && ! rotate_view "$pid"; then
      fail "$name, $kind at the profile: the view did not take the key"
    elif ! exit_by_menu "$pid"; then
      fail "$name, $kind at the profile: File > Exit did not end it"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$kind" = none ]; then
      [ -f "$profile" ] || fail "$name: no profile written at exit"
    else
      [ "$(node_state "$profile")" = "$before" ] || fail "$name, $kind at the profile: the node changed"
    fi
    said=$(grep -c "^$name: Settings are not kept: $profile: not a regular file$" "$run/out.txt")
    case "$kind" in
      none | chr) [ "$said" = 0 ] || fail "$name, $kind at the profile: said that the settings are not kept" ;;
      *) [ "$said" = 1 ] || fail "$name, $kind at the profile: said $said times that the settings are not kept" ;;
    esac
  done
done

fail_with_logs "$dir"/*/out.txt
echo "every planted viewer profile: the window came, nothing replaced"
