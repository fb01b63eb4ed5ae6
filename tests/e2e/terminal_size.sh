#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In an 80 x 24 terminal the manager's screens are whole: the main menu and
# the first screen of every option show from the banner down to their prompt.
# One column less and the size notice is shown instead, fitting the pane with
# its numbers whole, and F1, "*" and Enter, or Ctrl-C end the program from it
# with the terminal put back.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
MENU="Enter Selection or press Function Key F1 to EXIT....."
BANNER="QOR File Area Manager 1.0"
REPORT='echo "EXIT=$?"; stty -a | tr " " "\n" | grep -x -e icanon -e echo | tr "\n" " "; echo; sleep 30'

# whole TEXT: the pane shows TEXT with the banner on its first row.
whole() {
  wait_for "$1"
  screen_text | head -1 | grep -qF "$BANNER" || fail "the screen with '$1' lost its first row"
  screen_text | grep -qF "80 x 24" && fail "the size notice at 80 x 24"
  return 0
}

start_pane "'$BIN/qormgr'; $REPORT"
whole "$MENU"
screen_text | grep -qF "The QOR Demo Board" || fail "the main menu's last rows"

keys 1 Enter; whole "Select ACTIVE File Area or press ENTER for more"
keys F1; whole "$MENU"
for option in "2:Enter the LINE # of File to DELETE" "3:Enter LINE # of File Name & Description to EDIT" \
              "5:Enter LINE # of File & Description to MOVE"; do
  keys "${option%%:*}" Enter; whole "${option#*:}"
  keys F1; wait_for "JUMP to LINE #"; keys F1; whole "$MENU"
done
keys 4 Enter
wait_until grep -q "^NEWGAME.ZIP" "$WORK/AREAS/GAMES/FILES.BBS" || fail "option 4 merged nothing"
keys_taken; whole "$MENU"
keys 6 Enter; whole "$MENU"
[ -f "$WORK/ALLFILES.TXT" ] || fail "option 6 wrote no list"
keys 7 Enter; whole "Select UPLOADED FILES Area or press ENTER for more"
keys F1; whole "$MENU"
keys 9 Enter; wait_for "Type EXIT to return to QOR File Area Manager"
keys -l "EXIT"; keys Enter; whole "$MENU"
# Option 8 hands over to the setup program for good.
keys 8 Enter; wait_for "QOR File Area Manager SETUP"
screen_text | grep -qF "80 x 24" && fail "the setup program's size notice at 80 x 24"
stop_pane

# 79 x 24: the notice, in lines of at most 79 characters, sizes unbroken.
# F1 in each form terminals send it.
for way_out in F1 "1b 4f 50" "1b 5b 31 31 7e" "1b 5b 5b 41" "1b 5b 31 50" star ctrl-c; do
  PANE_COLUMNS=79 start_pane "'$BIN/qormgr'; $REPORT"
  wait_for "needs a terminal of at least 80 x 24"
  wait_for "79 x 24."
  screen_text | awk 'length($0) > 79 { bad = 1 } END { exit bad }' || fail "the notice is too wide"
  keys -l "12"; keys_taken
  screen_text | grep -qF "EXIT=" && fail "a typed key ended the program"
  case $way_out in
    F1) keys F1; wait_for "EXIT=0" ;;
    1b*) keys -H $way_out; wait_for "EXIT=0" ;;
    star) keys -l "*"; keys Enter; wait_for "EXIT=0" ;;
    ctrl-c) keys -H 03; wait_for "EXIT=130" ;;
  esac
  wait_for "icanon echo"
  stop_pane
done

# An edit not yet written is written when the program is ended from the notice.
start_pane "'$BIN/qormgr'; $REPORT"
wait_for "$MENU"
keys 3 Enter; wait_for "Enter LINE # of File Name & Description to EDIT"
keys 2 Enter; wait_for "Enter NEW File NAME or press ENTER"
keys Enter; wait_for "Enter a new file description"
keys -l "Kept from the notice"; keys Enter
wait_for "The current placement of this entry is line # 2"
tmux -L "$SOCKET" resize-window -t e2e -x 79 -y 24
wait_for "79 x 24."
keys F1; wait_for "EXIT=0"
grep -qa "Kept from the notice" "$WORK/AREAS/GAMES/FILES.BBS" ||
  fail "the edit was lost: $(head -3 "$WORK/AREAS/GAMES/FILES.BBS")"
stop_pane

# The setup program too.
PANE_COLUMNS=79 start_pane "'$BIN/qormgrsu'; $REPORT"
wait_for "80 x 24"
keys F1; wait_for "EXIT=0"
wait_for "icanon echo"
echo "terminal size: passed"
