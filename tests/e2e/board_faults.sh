#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults of a board set up on Linux, said plainly on an 80 x 24 terminal: a
# base path on a drive letter that QORMGR_DRIVES does not give, in the setup,
# at the manager's start-up and in option 1; a list directory whose parents
# are missing, created whole by the recovery screen.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
MENU="Enter Selection or press Function Key F1 to EXIT....."
BANNER="QOR File Area Manager"
banner_on_top() { screen_text | head -1 | grep -qF "$BANNER"; }

# The setup: the base path on drive D:, which has no folder here.
start_pane "env -u QORMGR_DRIVES '$BIN/qormgrsu'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection"
keys 3 Enter; wait_for "COLOURS AND WORKING SETTINGS"
keys 7 Enter; wait_for "New value (ENTER keeps it"
keys -l 'D:\BBS\'; keys Enter
wait_for "D=/the/folder/of/drive/D to QORMGR_DRIVES."
banner_on_top || fail "the setup's drive message pushed the banner off the top"
screen_text | grep -qF "Press ENTER to continue" || fail "no continue prompt under the message"
keys Enter; wait_for "Enter the number of a setting to change"
banner_on_top || fail "the working settings scrolled"
keys F1; wait_for "Enter Selection"
keys 7 Enter; wait_for "EXIT=0"
stop_pane

# The manager at start-up, and then in option 1: a plain message, never the
# fatal report, and the main menu after it.
start_pane "env -u QORMGR_DRIVES '$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "has no folder on this machine, so"
screen_text | grep -qF 'D:\BBS\AREAS\' || fail "the message does not name the path"
screen_text | grep -qF "UNKNOWN ERROR" && fail "the fatal report at start-up"
keys Enter; wait_for "$MENU"
keys 1 Enter; wait_for "Select ACTIVE File Area"
keys 2 Enter; wait_for "has no folder on this machine, so"
screen_text | grep -qF "UNKNOWN ERROR" && fail "the fatal report in option 1"
keys Enter; wait_for "$MENU"
keys F1; wait_for "EXIT="
stop_pane

# The base path back where the board is; the Games area's list directory two
# levels below a folder that does not exist.
start_pane "'$BIN/qormgrsu'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection"
keys 3 Enter; wait_for "COLOURS AND WORKING SETTINGS"
keys 7 Enter; wait_for "New value (ENTER keeps it"
keys Space; keys Enter; wait_for "Enter the number of a setting to change"
keys F1; wait_for "Enter Selection"
keys 4 Enter; wait_for "Enter Area Number"
# Area 1 of the list is Games.
keys 1 Enter; wait_for "Files directory"
keys 2 Enter; wait_for "New value (ENTER keeps it"
keys -l 'AREAS\NEW\SUB\'; keys Enter
wait_for "Create it now (Y or N)?"
keys N Enter; wait_for "Enter the number of a setting to change"
keys F1; wait_for "Enter Area Number"
keys F1; wait_for "Enter Selection"
keys 7 Enter; wait_for "EXIT=0"
stop_pane
[ -e "$WORK/AREAS/NEW" ] && fail "the setup made the folder it was told not to"

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "The SUBDIRECTORY listed below DOES NOT EXIST."
keys Y Enter
wait_for "$MENU"
[ -d "$WORK/AREAS/NEW/SUB" ] || fail "the list directory and its parent were not created"
keys F1; wait_for "EXIT="
stop_pane
