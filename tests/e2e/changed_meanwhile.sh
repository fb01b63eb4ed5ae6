#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A descriptions file that another program changes while the sysop edits it
# in option 3: a line appended (the BBS's upload) keeps both texts, the
# sysop's beside the file in a kept version the notice names; a file only
# touched takes the edit without a word.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
GAMES="$WORK/AREAS/GAMES"
printf '%s\r\n' "DOOM1.ZIP    Shareware episode" "ZORK1.ZIP    The Great Underground Empire" \
  > "$GAMES/FILES.BBS"

# edit_line_one TEXT: option 3, line 1, no new name, TEXT as the description,
# then out of the browser; the write-back follows.
edit_line_one() {
  keys 3 Enter
  wait_for "Enter LINE # of File Name & Description to EDIT"
  keys 1 Enter
  wait_for "Enter NEW File NAME or press ENTER"
  keys Enter
  wait_for "Enter a new file description"
  keys "$1" Enter
  wait_for "Press Function Key F2 to CHANGE the PLACEMENT"
  keys Enter
  wait_for "Enter LINE # of File Name & Description to EDIT"
}

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."

# The BBS appends an upload's entry while the edit is under way.
edit_line_one "edited here"
printf '%s\r\n' "NEW.ZIP      Uploaded meanwhile" >> "$GAMES/FILES.BBS"
keys F1
wait_for "Enter LINE # to JUMP to or press Function Key F1 to EXIT"
keys F1
wait_for "was changed by another program after it was read here"
screen_shows "The changes made here are kept in AREAS\\GAMES\\QORMGRED.001" ||
  fail "the notice names no kept file: $(screen_text)"
screen_shows "(option 9, then TYPE AREAS\\GAMES\\QORMGRED.001)" || fail "no way to look: $(screen_text)"
keys Enter
wait_for "Enter Selection or press Function Key F1 to EXIT....."
grep -q "NEW.ZIP      Uploaded meanwhile" "$GAMES/FILES.BBS" || fail "the upload's entry was lost"
grep -q "DOOM1.ZIP    Shareware episode" "$GAMES/FILES.BBS" || fail "the other program's file was overwritten"
grep -q "DOOM1.ZIP edited here" "$GAMES/QORMGRED.001" || fail "the sysop's edit was lost: $(cat -A "$GAMES/QORMGRED.001")"

# A touch only: the edit is written, no notice.
edit_line_one "touched only"
touch "$GAMES/FILES.BBS"
keys F1
wait_for "Enter LINE # to JUMP to or press Function Key F1 to EXIT"
keys F1
wait_for "Enter Selection or press Function Key F1 to EXIT....."
screen_shows "was changed by another program" && fail "a notice for a touch"
grep -q "DOOM1.ZIP touched only" "$GAMES/FILES.BBS" || fail "the edit was not written: $(cat -A "$GAMES/FILES.BBS")"
keys F1
wait_for "EXIT=0"
echo "ok"
