#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two managers on one board: the second says so before its main menu, the
# first hears of it at its next main menu, and when both edit the same area
# the later write-back is refused with a notice instead of undoing the
# earlier one. Once both have ended, a third starts without any notice.
source "$(dirname "$0")/lib.sh"

MENU="Enter Selection or press Function Key F1 to EXIT....."
GAMES="$WORK/AREAS/GAMES/FILES.BBS"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
start_pane "'$BIN/qormgr'; echo \"FIRST=\$?\"; sleep 30"
wait_for "$MENU"
tmux -L "$SOCKET" new-window -d -t e2e -n second -c "$WORK" "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
second() { tmux -L "$SOCKET" capture-pane -p -t e2e:second; }
second_keys() { tmux -L "$SOCKET" send-keys -t e2e:second "$@"; }
# wait_second TEXT: waits until the second manager's window shows TEXT.
second_shows() { second | grep -qF -- "$1"; }
wait_second() {
  wait_until second_shows "$1" || { second >&2; fail "the second manager never showed: $1"; }
}
# edit_line KEYS-FUNCTION WAIT-FUNCTION LINE TEXT: option 3, a new description
# for LINE, accepted, and the browser shown again.
edit_line() {
  local send=$1 await=$2
  "$send" 3 Enter; "$await" "Enter LINE # of File Name & Description to EDIT"
  "$send" "$3" Enter; "$await" "Enter NEW File NAME or press ENTER"
  "$send" Enter; "$await" "Enter a new file description"
  "$send" "$4" Enter; "$await" "The current placement of this entry is line #"
  "$send" Enter
}

wait_second "Press ENTER to continue"
second | grep -qF "This board is open in another QOR File Area Manager right now." ||
  { second >&2; fail "the notice does not say the board is open"; }
second | grep -qF "When both change one descriptions file, the later write is refused" ||
  { second >&2; fail "the notice does not warn of refused writes"; }
second_keys Enter
wait_second "$MENU"

# The second starts an edit of TETRIS.ZIP's line and stays in the browser.
edit_line second_keys wait_second 4 "Edited in the second manager"
wait_second "Edited in the second manager"

# The first hears of the second at its next main menu.
keys Enter
wait_for "Another QOR File Area Manager has been started on this board since this one."
keys Enter
wait_for "$MENU"
# The first edits DOOM1.ZIP's line and writes it back.
edit_line keys wait_for 2 "Edited in the first manager"
wait_for "Edited in the first manager"
keys '*' Enter; wait_for "JUMP to LINE #"
keys '*' Enter
wait_for "$MENU"
grep -qF "Edited in the first manager" "$GAMES" || fail "the first manager's edit was not written"

# The second's write-back would undo it: refused, and the file read again.
second_keys '*' Enter; wait_second "JUMP to LINE #"
second_keys '*' Enter
wait_second "was changed by another program after it was read here, so it has NOT been"
second_keys Enter
wait_second "$MENU"
grep -qF "Edited in the first manager" "$GAMES" || fail "the first manager's edit was undone"
! grep -qF "Edited in the second manager" "$GAMES" || fail "the refused write-back was written"
# The second now works on the file as it is.
second_keys 3 Enter
wait_second "Edited in the first manager"
second_keys '*' Enter; wait_second "JUMP to LINE #"
second_keys '*' Enter
wait_second "$MENU"

second_keys F1
keys F1
wait_until second_shows "EXIT=0" || { second >&2; fail "the second manager did not end"; }
tmux -L "$SOCKET" kill-window -t e2e:second
wait_for "FIRST=0"

tmux -L "$SOCKET" new-window -d -t e2e -n third -c "$WORK" "'$BIN/qormgr'; sleep 30"
third() { tmux -L "$SOCKET" capture-pane -p -t e2e:third; }
third_shows() { third | grep -qF -- "$1"; }
wait_until third_shows "$MENU" || { third >&2; fail "the third manager showed no main menu"; }
! third | grep -qF "open in another" || fail "a notice with no other manager running"
! third | grep -qF "cannot be locked" || fail "a lock notice on a board that can be locked"
echo "two managers on one board: passed"
