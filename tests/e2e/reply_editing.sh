#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typed replies are echoed, Backspace and Esc edit them, and a reply that
# selects nothing shows the main menu again.
source "$(dirname "$0")/lib.sh"

# menu_reply_is TEXT: the main menu's prompt row holds the reply TEXT.
menu_reply_is() {
  local row
  row=$(screen_text | grep -F "EXIT....." || true)
  [ "$row" = "           Enter Selection or press Function Key F1 to EXIT.....${1:+ $1}" ]
}

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."
keys "abc"
wait_for "EXIT..... abc"
keys BSpace
wait_for "EXIT..... ab"
screen_text | grep -qF "EXIT..... abc" && fail "Backspace did not erase"
keys Escape
wait_until menu_reply_is "" || fail "Esc did not erase the reply"
keys "12" Enter
wait_for "Enter Selection or press Function Key F1 to EXIT....."
# F1 after other characters is not "*": the menu comes again instead of the end.
keys "x" F1
wait_until menu_reply_is "" || fail "F1 after a character did not show the menu again"
screen_text | grep -q "EXIT=" && fail "F1 after a character ended the manager"
keys F1
wait_for "EXIT=0"
echo "reply editing: passed"
