#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# qormgrsu --demo, then qormgr shows the main menu naming the active area;
# F1 ends it and the terminal is usable again.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e echo | tr '\n' ' '; echo; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."
screen_text | grep -qF "The ACTIVE File Area is: Games" || fail "the active area is not named"
screen_text | grep -qF "MERGE NEW Files & FILES.BBS" || fail "menu line 4"
keys F1
wait_for "EXIT=0"
wait_for "icanon echo"
echo "demo board main menu: passed"
