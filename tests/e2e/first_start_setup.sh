#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manager started in an empty directory hands over to the setup program,
# which asks for the board's and the sysop's names first; the sysop then makes
# a one-area configuration and starts the manager from there, which shows its
# main menu with the names and works in the new area.
source "$(dirname "$0")/lib.sh"

type_line() { keys -l "$1"; keys Enter; }

start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "A NEW BOARD"
wait_for "The name of your BBS....."
screen_text | grep -qF "Everything else can stay as it is" || fail "the rest is not said to be ready"
type_line "Night Owl BBS"
wait_for "Your name, the sysop's....."
type_line "Jane Doe"
wait_for "QOR File Area Manager SETUP"
screen_text | grep -qF "A new configuration" || fail "not a new configuration"
type_line 2
wait_for "BBS AND SYSOP NAMES"
screen_text | grep -qF "Night Owl BBS" || fail "the board's name was not kept"
screen_text | grep -qF "Jane Doe" || fail "the sysop's name was not kept"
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
