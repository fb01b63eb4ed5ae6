#!/usr/bin/env bash
# Two managers on one board: the second says so before its main menu, then
# goes on; once the first has ended, a third starts without the notice.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
start_pane "'$BIN/qormgr'; echo \"FIRST=\$?\"; sleep 30"
wait_for "Enter Selection or press Function Key F1 to EXIT....."
tmux -L "$SOCKET" new-window -d -t e2e -n second -c "$WORK" "'$BIN/qormgr'; echo \"EXIT=\$?\"; sleep 30"
second() { tmux -L "$SOCKET" capture-pane -p -t e2e:second; }
deadline=$(( $(date +%s) + 10 ))
until second | grep -qF "Press ENTER to continue"; do
  [ "$(date +%s)" -lt "$deadline" ] || { second >&2; fail "the second manager showed no notice"; }
  sleep 0.1
done
second | grep -qF "This board is open in another QOR File Area Manager right now." ||
  { second >&2; fail "the notice does not say the board is open"; }
second | grep -qF "When both change one descriptions file, the later write is refused" ||
  { second >&2; fail "the notice does not warn of refused writes"; }
tmux -L "$SOCKET" send-keys -t e2e:second Enter
until second | grep -qF "Enter Selection or press Function Key F1 to EXIT....."; do
  [ "$(date +%s)" -lt "$deadline" ] || { second >&2; fail "no main menu after the notice"; }
  sleep 0.1
done
tmux -L "$SOCKET" send-keys -t e2e:second F1
keys F1
until second | grep -qF "EXIT=0"; do
  [ "$(date +%s)" -lt "$deadline" ] || { second >&2; fail "the second manager did not end"; }
  sleep 0.1
done
tmux -L "$SOCKET" kill-window -t e2e:second
wait_for "FIRST=0"

tmux -L "$SOCKET" new-window -d -t e2e -n third -c "$WORK" "'$BIN/qormgr'; sleep 30"
third() { tmux -L "$SOCKET" capture-pane -p -t e2e:third; }
until third | grep -qF "Enter Selection or press Function Key F1 to EXIT....."; do
  [ "$(date +%s)" -lt "$deadline" ] || { third >&2; fail "the third manager showed no main menu"; }
  sleep 0.1
done
! third | grep -qF "open in another" || fail "a notice with no other manager running"
echo "two managers on one board: passed"
