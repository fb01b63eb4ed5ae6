#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Option 4 in a sorted area with descriptions from FILE_ID.DIZ: an ARJ
# archive gives its description, a damaged one is named with its reason on
# the screen, which waits for Enter before the main menu.
source "$(dirname "$0")/lib.sh"
command -v arj >/dev/null || fail "the arj program is missing: apt-get install arj (Debian package arj)"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
GAMES="$WORK/AREAS/GAMES"
mkdir "$WORK/make"
printf 'CHESS 2.0 - chess for two\r\n' > "$WORK/make/FILE_ID.DIZ"
echo "the game" > "$WORK/make/CHESS.EXE"
(cd "$WORK/make" && arj a -y CHESS.ARJ FILE_ID.DIZ CHESS.EXE >/dev/null)
rm -f "$GAMES/CHESS.EXE"
cp "$WORK/make/CHESS.ARJ" "$GAMES/CHESS.ARJ"
printf 'PK\003\004 cut short' > "$GAMES/BROKEN.ZIP"
grep -qx 'diz_descriptions=yes' <(tr -d '\r' < "$WORK/.qormgr.ini") ||
  printf 'diz_descriptions=yes\r\n' >> "$WORK/.qormgr.ini"

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."
keys 4 Enter
wait_for "Press ENTER to continue"
screen_text | grep -qF "Merging all file names, alphabetizing by filename, and writing FILES.BBS" ||
  fail "the merge lines are not on the screen"
screen_text | grep -qF "BROKEN.ZIP  no description: damaged archive" ||
  fail "the damaged archive is not named with its reason"
screen_text | grep -q "CHESS.ARJ.*no description" && fail "the ARJ archive gave no description"
keys Enter
wait_for "Enter Selection or press Function Key F1 to EXIT....."
keys F1
wait_for "EXIT=0"
grep -q "^CHESS.ARJ  *CHESS 2.0 - chess for two" "$GAMES/FILES.BBS" ||
  fail "the ARJ's description is not in FILES.BBS: $(cat -A "$GAMES/FILES.BBS")"
grep -q "^BROKEN.ZIP" "$GAMES/FILES.BBS" || fail "the damaged archive got no entry"
# Sorted: every entry's name in order, each continuation line under its entry.
tr -d '\r' < "$GAMES/FILES.BBS" | grep -v '^[ \t]' | awk '{print $1}' > "$WORK/names"
sort -c "$WORK/names" || fail "the area is not sorted: $(cat "$WORK/names")"
echo "ok"
