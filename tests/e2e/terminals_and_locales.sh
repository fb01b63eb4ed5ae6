#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen and the keys on terminals and locales other than a UTF-8 xterm:
# a locale that is not UTF-8, terminal types that cannot show the screen, no
# colour, a terminal made too small and back, and Ctrl-Z with fg.
source "$(dirname "$0")/lib.sh"

# tmux itself shows UTF-8; only the manager runs in the locale under test.
export LC_ALL=C.UTF-8
(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
printf 'CAFE.ZIP   Caf\x82 cr\x8Ame br\x96l\x82e 5 \xDA\xC4\xC4\xBF \xC9\xCD\xBB \xB0\xB1\xB2\xDB end\r\n' \
  > "$WORK/AREAS/GAMES/FILES.BBS"
MENU="Enter Selection or press Function Key F1 to EXIT....."

# The column at which "end" stands on the browser's row of CAFE.ZIP.
column_of_end() {
  local row prefix
  row=$(screen_text | grep -F "CAFE.ZIP")
  prefix=${row%%end*}
  echo "${#prefix}"
}

browse_cafe() {
  start_pane "env $1 '$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
  wait_for "$MENU"
  keys 3 Enter
  wait_for "CAFE.ZIP"
}

browse_cafe "LANG=C.UTF-8"
utf8_column=$(column_of_end)
stop_pane
for locale in C POSIX; do
  browse_cafe "LANG=$locale LC_ALL=$locale"
  screen_text | grep -qF "Cafe creme brulee 5 " || fail "LANG=$locale: the accents were not stood in for"
  [ "$(column_of_end)" = "$utf8_column" ] ||
    fail "LANG=$locale: 'end' stands in column $(column_of_end), not $utf8_column"
  screen_text | grep -F "CAFE.ZIP" | grep -qF "5      end" && fail "LANG=$locale: the box characters were dropped"
  keys F1; wait_for "JUMP to LINE #"; keys F1; wait_for "$MENU"
  # A typed "é" (in UTF-8, not valid here) is one ignored key; the next keys act.
  keys -H c3 a9; keys -l "ab"
  wait_for "$MENU ab"
  keys BSpace BSpace; keys -H e9; keys 1 Enter
  wait_for "Select ACTIVE File Area or press ENTER for more"
  stop_pane
done

# The bytes of a key sequence make one key only when they come within ESCDELAY
# (100 ms unless it says otherwise) of each other: Esc clears the reply at once,
# and what is typed after it is typed text, even "O" and "[" at human speed;
# with a longer ESCDELAY, a key whose pieces come that far apart is still one key.
AREAS="Select ACTIVE File Area or press ENTER for more"
# gap SECONDS: a pause in the typing. It waits for no state: how the keys on
# either side of it are read is what these cases test.
gap() { sleep "$1"; }
type_slowly() {
  local text=$1 i
  for ((i = 0; i < ${#text}; i++)); do keys -l "${text:i:1}"; gap 0.05; done
}
start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "$MENU"
keys -l "ab"; wait_for "$MENU ab"
keys -H 1b; gap 0.3
screen_text | grep -qF "$MENU ab" && fail "Esc did not clear the reply at once"
type_slowly "Old game"
wait_for "$MENU Old game"
keys -H 1b; gap 0.3; type_slowly "[11~"
wait_for "$MENU [11~"
# Tab types a TAB, shown as one blank cell.
keys -H 1b; gap 0.3; keys -l "a"; keys Tab; keys -l "b"
wait_for "$MENU a b"
keys BSpace BSpace BSpace
stop_pane

start_pane "ESCDELAY=1000 '$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "$MENU"
keys -l "ab"; wait_for "$MENU ab"
keys -H 1b; gap 0.3
screen_text | grep -qF "$MENU ab" || fail "ESCDELAY=1000: Esc did not wait"
# F1 clears the reply; the "z" typed after it shows what the pieces made:
# Esc, "O" and "P" apart would leave "OPz".
keys -H 4f 50; keys -l "z"
wait_until screen_has_row "           $MENU z" || fail "ESCDELAY=1000: F1 in pieces was not one key"
keys BSpace
keys 1 Enter; wait_for "$AREAS"
keys -H 1b; gap 0.4; keys -H 5b 31 31 7e
wait_for "$MENU"
stop_pane

# Terminal types that cannot show the screen: one line on stderr, status 1, nothing drawn.
for term in dumb no-such-terminal; do
  start_pane "TERM=$term '$BIN/qormgr' 2>'$WORK/err'; echo \"EXIT=\$?\"; sleep 30"
  wait_for "EXIT=1"
  [ "$(screen_text | grep -c .)" = 1 ] || fail "TERM=$term: something was drawn"
  [ "$(wc -l < "$WORK/err")" = 1 ] || fail "TERM=$term: not one line on stderr: $(cat "$WORK/err")"
  grep -qF "TERM=$term" "$WORK/err" || fail "TERM=$term: the message does not name it: $(cat "$WORK/err")"
  grep -qF "cursor addressing" "$WORK/err" || fail "TERM=$term: the message does not say what is needed"
  stop_pane
done

# No colour: the terminal's own colours on every cell.
start_pane "NO_COLOR=1 '$BIN/qormgr'; sleep 30"
wait_for "$MENU"
if tmux -L "$SOCKET" capture-pane -p -e -t e2e | grep -qE $'\e\\[[0-9;]*m'; then
  fail "NO_COLOR: colour codes on the screen: $(tmux -L "$SOCKET" capture-pane -p -e -t e2e | cat -v | head -3)"
fi
stop_pane

# Too small, and back with the reply typed so far; keys do nothing meanwhile.
start_pane "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
wait_for "$MENU"
keys -l "12"
wait_for "$MENU 12"
for size in "60 20" "20 6"; do
  set -- $size
  tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"
  wait_for "80 x 24"
  screen_text | awk -v w="$1" 'length($0) > w { bad = 1 } END { exit bad }' ||
    fail "the size notice does not fit $1 columns"
  keys x BSpace
done
tmux -L "$SOCKET" resize-window -t e2e -x 60 -y 20
wait_for "60 x 20."
tmux -L "$SOCKET" resize-window -t e2e -x 80 -y 24
wait_for "$MENU 12"
screen_text | grep -qF "EXIT=" && fail "a key acted while the terminal was too small"
# The "3" typed after Ctrl-L shows it has been read.
keys -H 0c; keys -l "3"
wait_until screen_shows "$MENU 123" || fail "Ctrl-L did not draw the screen again"
stop_pane

# Ctrl-Z stops the manager as the terminal's suspend key would; fg brings it back.
start_pane "bash --norc --noprofile -i"
wait_foreground bash
keys -l "PS1='shell> '"; keys Enter
keys -l "'$BIN/qormgr'"; keys Enter
wait_for "$MENU"
keys -l "7"; keys C-z
wait_for "shell>"
keys -l "fg"; keys Enter
wait_for "$MENU 7"
keys BSpace F1
wait_for "shell>"
keys -l 'echo "EXIT=$?"'; keys Enter
wait_for "EXIT=0"
echo "terminals and locales: passed"
