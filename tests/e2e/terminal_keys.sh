#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under the terminal type given as $1, every encoding of the manager's keys
# that terminals send does what the key's name says, sent raw at a reply
# prompt: F1 leaves, F2 and F3 append their stars, Left and Backspace erase,
# every form of Enter ends the reply, and an unknown sequence leaves the
# reply as it was.
source "$(dirname "$0")/lib.sh"

TERM_UNDER_TEST=${1:?a terminal type}
(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
printf -- '--- Games ---\r\n' > "$WORK/AREAS/GAMES/FILES.BBS"
start_pane "TERM=$TERM_UNDER_TEST '$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"

MENU="Enter Selection or press Function Key F1 to EXIT....."
AREAS="Select ACTIVE File Area or press ENTER for more....."
BROWSER="Enter LINE # of File Name & Description to EDIT"
F1=("1b 4f 50" "1b 5b 31 31 7e" "1b 5b 5b 41" "1b 5b 31 50")
F2=("1b 4f 51" "1b 5b 31 32 7e" "1b 5b 5b 42" "1b 5b 31 51")
F3=("1b 4f 52" "1b 5b 31 33 7e" "1b 5b 5b 43" "1b 5b 31 52")
raw() { keys -H $1; }
reply_row() { screen_text | grep -F -- "$MENU" || true; }
reply_reads() { [ "$(reply_row)" = "           $MENU${1:+ $1}" ]; }
# reply_is TEXT WHY: waits until the reply reads TEXT, or fails saying WHY.
reply_is() {
  wait_until reply_reads "$1" ||
    fail "$TERM_UNDER_TEST: the reply reads '$(reply_row | sed 's/.*EXIT.....//')', not '$1' ($2)"
}

wait_for "$MENU"
keys -l "abcd"; wait_for "$MENU abcd"
raw "1b 5b 44"; reply_is "abc" "Left as ESC [ D"
raw "1b 4f 44"; reply_is "ab" "Left as ESC O D"
raw "7f"; reply_is "a" "Backspace as DEL"
raw "08"; reply_is "" "Backspace as ^H"
keys -l "xy"; wait_for "$MENU xy"
# A "z" typed after each unknown sequence shows that the sequence has been
# read and left the reply as it was; Backspace takes the "z" away again.
for unknown in "1b 5b 39 39 7e" "1b 5b 31 3b 35 5a" "1b 4f 7a" "1b 5b 5b 5a"; do
  raw "$unknown"; keys -l "z"; reply_is "xyz" "the unknown sequence $unknown"
  raw "08"; reply_is "xy" "Backspace after the unknown sequence $unknown"
done
raw "08"; raw "08"

for enter in "0d" "0a" "1b 4f 4d"; do
  keys 1; raw "$enter"
  wait_for "$AREAS"
  keys F1
  wait_for "$MENU"
done

for f1 in "${F1[@]}"; do
  keys 1 Enter; wait_for "$AREAS"
  raw "$f1"; wait_for "$MENU"
done

# F3 in the browser adds a comment line; F2 and F3 typed after its text end it
# with their stars appended.
keys 3 Enter; wait_for "$BROWSER"
for i in 0 1 2 3; do
  for stars in F2 F3; do
    raw "${F3[$i]}"; wait_for "Select your Comment Line Tag"
    keys 1 Enter; wait_for "Enter a Comment Line."
    keys -l "k$i$stars"
    if [ $stars = F2 ]; then raw "${F2[$i]}"; wait_for "--- k${i}F2**"
    else raw "${F3[$i]}"; wait_for "--- k${i}F3***"; fi
    keys F1; wait_for "$BROWSER"
  done
done
keys F1; wait_for "JUMP to LINE #"
keys F1; wait_for "$MENU"

raw "${F1[3]}"
wait_for "EXIT=0"
echo "keys under TERM=$TERM_UNDER_TEST: passed"
