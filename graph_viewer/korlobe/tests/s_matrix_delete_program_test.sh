#!/usr/bin/env bash
# KORLOBE's export to an S-matrix (Alt+T) as a user runs it, on an X server
# of its own (run under xvfb-run -a), with real key presses through
# xdotool: the S-matrix name typed, then "Delete".
# - A name the program cannot look at (a file name over 255 bytes; a
#   folder that may not be searched, run as nobody when the test runs as
#   root; for root a folder that is a link to itself): the program lives,
#   its message says why ("Can't delete the file <name>: <reason>") and the
#   dialog stays open.
# - A link to itself, and a link to a file in another folder: the
#   question names the link, and after the yes the link is gone and the
#   file it led to stays.
# The texts the program shows are read from its console
# (KOR_ECHO_SHOWN_TEXTS). Every wait is for a state; its bound only ends a
# test that failed.
# Usage: s_matrix_delete_program_test.sh KORLOBE scratch-folder
# Exit 77 (skipped) when a tool is missing.
set -u
korlobe=$(realpath "$1")
dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/program-test-harness.sh"
skip_unless_ready xdotool grep
export KOR_ECHO_SHOWN_TEXTS=1

dir=$(fresh_folder "$dir")
chmod 755 "$dir"
wait_bound=60
dialog_title="Time signal export to S-matrix"

dialog_open() { [ -n "$(windows_named "$1" "$dialog_title")" ]; }
dialog_closed() { ! dialog_open "$1"; }
# The program said line on its console (a fixed text, the whole line).
said() { grep -qxF "$2" "$1"; }
is_gone() { [ ! -e "$1" ] && [ ! -L "$1" ]; }

# Alt+T in the main window of pid, until the dialog shows; then Tab twice
# from the S-matrix name (the dialog's first field) to "Delete". A key
# lost while the first computation's wait window held the focus is
# pressed again.
open_dialog() {
  local pid=$1 window attempt
  for ((attempt = 0; attempt < wait_bound / 5; attempt++)); do
    until_true 5 settled "$pid" || continue
    window=$(document_window "$pid")
    [ -n "$window" ] && timeout 10 xdotool windowfocus --sync "$window" || continue
    timeout 10 xdotool key alt+t
    if until_true 5 dialog_open "$pid"; then
      window=$(windows_named "$pid" "$dialog_title")
      timeout 10 xdotool windowfocus --sync "$window" key Tab Tab
      return
    fi
  done
  return 1
}

# With the focus on "Delete" (where it stays after its message): types
# name into the S-matrix name and presses "Delete". Shift+Tab twice goes
# back to the name and selects it, Tab twice comes to the button again.
press_delete_with() {
  local pid=$1 name=$2 dialog
  dialog=$(windows_named "$pid" "$dialog_title")
  [ -n "$dialog" ] || return 1
  timeout 10 xdotool windowfocus --sync "$dialog" || return 1
  timeout 10 xdotool key shift+Tab shift+Tab || return 1
  timeout 30 xdotool type --delay 5 "$name" || return 1
  timeout 10 xdotool key Tab Tab space
}

# One case in the dialog of pid: the name typed and Delete pressed; the
# message box that comes shows expected on the console and is answered
# with key; then the dialog is still open and the program lives.
delete_case() {
  local pid=$1 log=$2 name=$3 expected=$4 key=$5 what=$6
  local before
  before=$(visible_count "$pid")
  if ! press_delete_with "$pid" "$name"; then
    fail "$what: the keys did not reach the dialog"
    return 1
  fi
  if ! until_true $wait_bound more_windows_than "$pid" "$before"; then
    fail "$what: no message box came"
    return 1
  fi
  until_true $wait_bound said "$log" "KORLOBE: shown message: $expected" ||
    fail "$what: the message was not \"$expected\""
  timeout 10 xdotool key "$key"
  until_true $wait_bound count_is "$pid" "$before" || fail "$what: the message box stayed"
  kill -0 "$pid" 2>/dev/null || fail "$what: KORLOBE ended"
  dialog_open "$pid" || fail "$what: the dialog closed"
}

# Eight emitters half a wavelength apart at 1 GHz.
write_emitters() {
  {
    printf 'Frequence = 1 Ghz;\r\nN = 8;\r\n1.\r\n'
    for i in 1 2 3 4 5 6 7 8; do
      printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' "$i" $(((i - 1) * 150))
    done
  } >"$1"
}

# Starts KORLOBE on ula8.DAT in folder (as user, when given) with its
# console in folder/out.txt; its pid in started.
start_korlobe() {
  local folder=$1 user=${2:-}
  if [ -n "$user" ]; then
    (cd "$folder" && XDG_CONFIG_HOME="$folder/config" HOME="$folder" exec setpriv \
      --reuid="$user" --regid="$user" --clear-groups "$korlobe" ula8.DAT) >"$folder/out.txt" 2>&1 &
  else
    (cd "$folder" && XDG_CONFIG_HOME="$folder/config" exec "$korlobe" ula8.DAT) \
      >"$folder/out.txt" 2>&1 &
  fi
  started=$!
  pids+=("$started")
}

# Ends the dialog (Escape) and the program (File > Exit).
end_korlobe() {
  local pid=$1 what=$2 dialog
  dialog=$(windows_named "$pid" "$dialog_title")
  [ -n "$dialog" ] && timeout 10 xdotool windowfocus --sync "$dialog" key Escape
  until_true $wait_bound dialog_closed "$pid" || fail "$what: the dialog did not close"
  exit_by_menu "$pid" || fail "$what: File > Exit did not end KORLOBE"
  stop "$pid"
}

long_name=$(printf 'n%.0s' $(seq 1 260)).s
too_long="Can't delete the file $long_name: File name too long"

# --- As the user the test runs as.
main="$dir/main"
mkdir -p "$main/elsewhere"
write_emitters "$main/ula8.DAT"
echo "the user's S-matrix" >"$main/elsewhere/kept.s"
ln -s elsewhere/kept.s "$main/link.s"
ln -s self.s "$main/self.s"
start_korlobe "$main"
pid=$started
if ! open_dialog "$pid"; then
  fail "Alt+T did not open \"$dialog_title\""
else
  delete_case "$pid" "$main/out.txt" "$long_name" "$too_long" Return "a name over 255 bytes"
  if [ "$(id -u)" = 0 ]; then
    # Root searches any folder: a folder that is a link to itself cannot
    # be looked into either.
    ln -s loop "$main/loop"
    delete_case "$pid" "$main/out.txt" loop/wg.s \
      "Can't delete the file loop/wg.s: Too many levels of symbolic links" Return \
      "a folder that is a link to itself"
  else
    mkdir "$main/locked" && echo S >"$main/locked/wg.s" && chmod 000 "$main/locked"
    delete_case "$pid" "$main/out.txt" locked/wg.s \
      "Can't delete the file locked/wg.s: Permission denied" Return "a folder that may not be searched"
    chmod 700 "$main/locked"
    [ -f "$main/locked/wg.s" ] || fail "the file in the folder that may not be searched is gone"
  fi
  delete_case "$pid" "$main/out.txt" self.s "Delete the file self.s?" y "a link to itself"
  until_true $wait_bound is_gone "$main/self.s" || fail "the link to itself is still there"
  delete_case "$pid" "$main/out.txt" link.s "Delete the file link.s?" y "a link to another folder"
  until_true $wait_bound is_gone "$main/link.s" || fail "the link is still there"
  [ "$(cat "$main/elsewhere/kept.s")" = "the user's S-matrix" ] ||
    fail "the file the link led to was deleted"
  grep -q "^KORLOBE: shown message: Can't delete the file \(self\|link\).s" "$main/out.txt" &&
    fail "a link's removal was said to fail"
  end_korlobe "$pid" "as $(id -un)"
fi

# --- As nobody when the test runs as root: a folder nobody may search.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  other="$dir/nobody"
  mkdir -p "$other/locked"
  write_emitters "$other/ula8.DAT"
  echo S >"$other/locked/wg.s"
  chown -R 65534:65534 "$other"
  chmod 000 "$other/locked"
  # A checkout under a folder only root may search (a private temporary
  # folder, /root) is out of nobody's reach: nothing to try there.
  if ! setpriv --reuid=65534 --regid=65534 --clear-groups \
    sh -c 'test -r "$1" && test -x "$2"' sh "$other/ula8.DAT" "$korlobe"; then
    echo "the scratch folder or the program is out of nobody's reach: the case run as nobody is skipped"
  else
    start_korlobe "$other" 65534
    pid=$started
    if ! open_dialog "$pid"; then
      fail "as nobody: Alt+T did not open \"$dialog_title\""
    else
      delete_case "$pid" "$other/out.txt" locked/wg.s \
        "Can't delete the file locked/wg.s: Permission denied" Return \
        "as nobody, a folder that may not be searched"
      end_korlobe "$pid" "as nobody"
    fi
  fi
  chmod 700 "$other/locked"
  [ -f "$other/locked/wg.s" ] || fail "as nobody: the file in the locked folder is gone"
else
  echo "not root: the case run as nobody is skipped"
fi

fail_with_logs "$dir"/*/out.txt
echo "passed"
