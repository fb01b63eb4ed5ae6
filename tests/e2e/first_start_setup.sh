#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manager started in an empty directory hands over to the setup program;
# the sysop makes a one-area configuration and starts the manager from there,
# which shows its main menu and works in the new area.
source "$(dirname "$0")/lib.sh"

type_line() { keys -l "$1"; keys Enter; }

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "QOR File Area Manager SETUP"
screen_text | grep -qF "A new configuration" || fail "not a new configuration"

type_line 2
wait_for "BBS AND SYSOP NAMES"
type_line 1; wait_for "New value"; type_line "Night Owl BBS"
wait_for "Night Owl BBS"
type_line 2; wait_for "New value"; type_line "Jane Doe"
wait_for "Jane Doe"
keys F1

wait_for "FILE AREAS  (0 defined)"
type_line 4
wait_for "No file areas yet."
type_line A
wait_for "FILE AREA 1"
type_line 1; wait_for "New value"; type_line "GAMES"
wait_for "Create it now (Y or N)?"
type_line Y
wait_for "GAMES\\"
type_line 4; wait_for "New value"; type_line "Games"
wait_for "Games"
keys F1
wait_for "Page 1 of 1."
keys F1

wait_for "FILE AREAS  (1 defined)"
type_line 8
wait_for "Operated By: Jane Doe, SYSOP"
screen_text | grep -qF "Night Owl BBS" || fail "the board name"
[ -d "$WORK/GAMES" ] || fail "the files directory was not created"

type_line 1
wait_for "1    Games"
type_line 1
wait_for "The ACTIVE File Area is: Games"
keys F1
wait_for "EXIT=0"
echo "first start through the setup: passed"
