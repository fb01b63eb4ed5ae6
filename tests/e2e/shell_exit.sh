#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Option 9 with the default shell: EXIT typed in capitals (or any case) ends
# the sysop's shell and the main menu comes back, under bash and under a
# POSIX sh; the sysop's own start-up file is still read.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
mkdir -p "$WORK/home" "$WORK/tmp"
echo 'OWN_RC=read' > "$WORK/home/.bashrc"
echo 'OWN_RC=read' > "$WORK/home/env.sh"
MENU="Enter Selection or press Function Key F1 to EXIT....."

for case in "/bin/bash EXIT" "/bin/dash Exit" "/bin/bash eXiT"; do
  set -- $case
  shell=$1 word=$2
  [ -x "$shell" ] || { echo "skipped: $shell is not installed"; continue; }
  start_pane "HOME='$WORK/home' ENV='$WORK/home/env.sh' TMPDIR='$WORK/tmp' SHELL=$shell '$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
  wait_for "$MENU"
  keys 9 Enter
  wait_for "Type EXIT to return to QOR File Area Manager"
  wait_foreground "${shell##*/}"
  keys -l 'echo "rc=$OWN_RC"'; keys Enter
  wait_for "rc=read"
  keys -l "$word"; keys Enter
  wait_for "$MENU"
  screen_text | grep -q "command not found" && fail "$shell: $word was not understood"
  keys F1
  wait_for "EXIT=0"
  stop_pane
done
[ -z "$(ls -A "$WORK/tmp")" ] || fail "the shell's start-up directory was left behind"
echo "option 9 shell exit: passed"
