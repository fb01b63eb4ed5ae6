#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ctrl-C and Ctrl-\ are keys that do nothing, at the main menu and in the entry
# editor. A hang-up or a terminate signal with an edit not yet written writes
# it back, puts the terminal back and ends with a status that is not 0; so
# does the pane going away under the manager. With nothing changed it just ends.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
FILES="$WORK/AREAS/GAMES/FILES.BBS"
MENU="Enter Selection or press Function Key F1 to EXIT....."
REPORT='echo "EXIT=$?"; stty -a | tr " " "\n" | grep -x -e icanon -e echo | tr "\n" " "; echo; sleep 30'

manager_pid() {
  local shell_pid
  shell_pid=$(tmux -L "$SOCKET" display-message -p -t e2e '#{pane_pid}')
  pgrep -P "$shell_pid" -x qormgr
}

# Opens the entry editor on DOOM1.ZIP and gives it a new description, which
# is then in the line list only.
edit_description() {
  keys 3 Enter; wait_for "Enter LINE # of File Name & Description to EDIT"
  keys 2 Enter; wait_for "Enter NEW File NAME or press ENTER"
  keys Enter; wait_for "Enter a new file description"
  keys -l "$1"; keys Enter
  wait_for "The current placement of this entry is line # 2"
}

start_pane "'$BIN/qormgr'; $REPORT"
wait_for "$MENU"
# The "3" typed after them shows that Ctrl-C and Ctrl-\ have been read.
keys -l "12"; keys -H 03; keys -H 1c; keys -l "3"
wait_until screen_shows "$MENU 123" || fail "Ctrl-C or Ctrl-\\ changed the main menu's reply"
keys BSpace BSpace BSpace
keys 3 Enter; wait_for "Enter LINE # of File Name & Description to EDIT"
keys 2 Enter; wait_for "Enter NEW File NAME or press ENTER"
keys Enter; wait_for "Enter a new file description"
keys -l "ab"; keys -H 03; keys -H 1c; keys -l "c"
wait_until screen_has_row "abc" || fail "Ctrl-C or Ctrl-\\ changed the entry editor's reply"
screen_text | grep -qF "EXIT=" && fail "Ctrl-C or Ctrl-\\ ended the manager"
keys BSpace BSpace BSpace F1; wait_for "Enter LINE # of File Name & Description to EDIT"
keys F1; wait_for "JUMP to LINE #"; keys F1; wait_for "$MENU"
keys F1; wait_for "EXIT=0"
stop_pane

for signal in HUP TERM; do
  start_pane "'$BIN/qormgr'; $REPORT"
  wait_for "$MENU"
  edit_description "Saved on $signal"
  kill -s "$signal" "$(manager_pid)"
  status=$([ $signal = HUP ] && echo 129 || echo 143)
  wait_for "EXIT=$status"
  wait_for "icanon echo"
  grep -qa "^DOOM1.ZIP *Saved on $signal" "$FILES" || fail "SIG$signal lost the edit: $(head -3 "$FILES")"
  stop_pane
done

# A crash puts the terminal back too, without curses in the signal handler.
start_pane "'$BIN/qormgr'; $REPORT"
wait_for "$MENU"
kill -s SEGV "$(manager_pid)"
wait_for "EXIT=139"
wait_for "icanon echo"
stop_pane

# The terminal itself goes away.
start_pane "'$BIN/qormgr'; sleep 30"
wait_for "$MENU"
edit_description "Saved on a dropped line"
pid=$(manager_pid)
stop_pane
wait_until process_gone "$pid" || fail "the manager outlived its terminal"
grep -qa "^DOOM1.ZIP *Saved on a dropped line" "$FILES" || fail "the dropped line lost the edit"

# Nothing changed: the file stays as it is.
before=$(md5sum < "$FILES")
start_pane "'$BIN/qormgr'; $REPORT"
wait_for "$MENU"
kill -s TERM "$(manager_pid)"
wait_for "EXIT=143"
[ "$(md5sum < "$FILES")" = "$before" ] || fail "an unchanged file was written"
echo "ending signals: passed"
