#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Entries of several lines in the real manager: option 2 on a description
# line asks only about that line; option 2 deletes an entry with the lines
# under it and says how many went; option 5 on a line of a description moves
# its entry with all its lines, which arrive together in the other area.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
GAMES="$WORK/AREAS/GAMES"
printf '%s\r\n' \
  "--- Games for DOS ---" \
  "DOOM1.ZIP    Shareware episode of the classic 3-D shooter" \
  "             Needs a 386 and 4 MB of memory" \
  "             Registered version from the makers" \
  "TETRIS.ZIP   Falling blocks, the original" \
  "             Two players on one keyboard" \
  "	Sound Blaster music" \
  "ZORK1.ZIP    The Great Underground Empire" > "$GAMES/FILES.BBS"

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."

# Option 2 on line 3, a line of DOOM1.ZIP's description: one question, that line only.
keys 2 Enter
wait_for "Enter the LINE # of File to DELETE"
keys 3 Enter
wait_for "Do you want to DELETE this DESCRIPTION LINE from FILES.BBS (Y or N)."
screen_text | grep -qF "Do you want to DELETE the file" && fail "a file question for a description line"
keys Y Enter
wait_for "Enter the LINE # of File to DELETE"
grep -q "Needs a 386" "$GAMES/FILES.BBS" && fail "the description line is still there"
[ -f "$GAMES/DOOM1.ZIP" ] || fail "a file went with a description line"

# Option 2 on DOOM1.ZIP (line 2): keep the file, delete the description.
keys 2 Enter
wait_for "Do you want to DELETE the file DOOM1.ZIP"
keys N Enter
wait_for "and DELETE the ONLY the DESCRIPTION from FILES.BBS"
keys Y Enter
wait_for "2 lines were removed: the entry and the 1 line of its description under it."
keys Enter
wait_for "Enter the LINE # of File to DELETE"
keys F1
wait_for "Enter LINE # to JUMP to or press Function Key F1 to EXIT"
keys F1
wait_for "Enter Selection or press Function Key F1 to EXIT....."
[ -f "$GAMES/DOOM1.ZIP" ] || fail "the kept file was deleted"
expected=$(printf '%s\r\n' "--- Games for DOS ---" "TETRIS.ZIP   Falling blocks, the original" \
  "             Two players on one keyboard" "	Sound Blaster music" \
  "ZORK1.ZIP    The Great Underground Empire")
[ "$(cat "$GAMES/FILES.BBS")" = "$expected" ] || fail "after the delete: $(cat -A "$GAMES/FILES.BBS")"

# Option 5 on line 4, the last line of TETRIS.ZIP's description (TETRIS.ZIP
# is line 2 now), to the Utilities area: the entry moves with every line.
keys 5 Enter
wait_for "Enter LINE # of File & Description to MOVE"
keys 4 Enter
wait_for "Utilities"
utilities=$(screen_text | awk '/Utilities/ { print $1; exit }')
keys "$utilities" Enter
wait_for "Do you want to DELETE the file TETRIS.ZIP"
keys Y Enter
deadline=$(( $(date +%s) + 10 ))
until screen_text | grep -qF "Enter LINE # of File & Description to MOVE"; do
  # A destination that places by hand or will not sort asks first.
  if screen_text | grep -qF "Enter NEW LINE # for the PLACEMENT"; then keys F1; fi
  if screen_text | grep -qF "Press ENTER to continue"; then keys Enter; fi
  [ "$(date +%s)" -lt "$deadline" ] || fail "no browser after the move"
  sleep 0.2
done
keys F1
wait_for "Enter LINE # to JUMP to or press Function Key F1 to EXIT"
keys F1
wait_for "Enter Selection or press Function Key F1 to EXIT....."
keys F1
wait_for "EXIT=0"
grep -q "TETRIS" "$GAMES/FILES.BBS" && fail "the moved entry is still in Games"
grep -q "Two players" "$GAMES/FILES.BBS" && fail "a line of the moved entry stayed in Games"
grep -A2 "^TETRIS.ZIP" "$WORK/AREAS/UTILS/FILES.BBS" | tr -d '\r' > "$WORK/moved"
printf '%s\n' "TETRIS.ZIP   Falling blocks, the original" "             Two players on one keyboard" \
  "	Sound Blaster music" | cmp -s - "$WORK/moved" ||
  fail "the moved entry did not arrive whole: $(cat -A "$WORK/AREAS/UTILS/FILES.BBS")"
[ -f "$WORK/AREAS/UTILS/TETRIS.ZIP" ] || fail "the file was not moved"
echo "ok"
