# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end tests: the real programs in a tmux pane of 80 x 24,
# the size of a default terminal window (PANE_ROWS and PANE_COLUMNS change it).
set -euo pipefail

BIN=${BIN:?the directory of the built programs}
SOCKET="qor-e2e-$$"
WORK=$(mktemp -d)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

# start_pane COMMAND: runs COMMAND in a new pane in $WORK.
start_pane() {
  tmux -L "$SOCKET" -f /dev/null new-session -d -s e2e -x "${PANE_COLUMNS:-80}" -y "${PANE_ROWS:-24}" \
    -c "$WORK" "$1"
}

# stop_pane: ends the tmux server and its pane, so that start_pane can start afresh.
stop_pane() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  wait_until server_gone || fail "the tmux server did not end"
}
server_gone() { ! tmux -L "$SOCKET" has-session 2>/dev/null && ! pgrep -f -- "-L $SOCKET " >/dev/null; }

# wait_until COMMAND...: runs COMMAND until it succeeds; status 1 when it has
# not within WAIT_SECONDS (10), so that the caller says what was awaited.
wait_until() {
  local deadline=$(( $(date +%s) + ${WAIT_SECONDS:-10} ))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The pane's terminal and what waits in its input for the program to read.
pane_tty() { tmux -L "$SOCKET" display-message -p -t "${1:-e2e}" '#{pane_tty}'; }
unread_input() {
  python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$1"
}

# The state and name of each process in the foreground of a terminal.
foreground_on() { ps -t "${1#/dev/}" -o stat=,comm= | awk '$1 ~ /\+/'; }

# idle_on TTY: the terminal holds no unread input and every process in its
# foreground sleeps: the keys sent so far have been read and acted on.
idle_on() {
  [ "$(unread_input "$1")" = 0 ] && ! foreground_on "$1" | awk '$1 !~ /^S/ { busy = 1 } END { exit !busy }'
}
idle_twice() { idle_on "$1" && sleep 0.1 && idle_on "$1"; }

# keys_taken [TARGET]: waits until the program in the pane has read every key
# sent to it and waits for the next; seen twice in a row, as tmux may still be
# writing the keys when first asked. For keys that must change nothing.
keys_taken() {
  wait_until idle_twice "$(pane_tty "${1:-e2e}")" || fail "the program did not take its keys"
}

# wait_foreground NAME [TARGET]: waits until NAME is in the foreground of the
# pane's terminal, waiting for input.
waits_in_foreground() { foreground_on "$2" | awk -v n="$1" '$1 ~ /^S/ && $2 == n { found = 1 } END { exit !found }'; }
wait_foreground() {
  local tty
  tty=$(pane_tty "${2:-e2e}")
  wait_until waits_in_foreground "$1" "$tty" ||
    fail "$1 never waited for input in the foreground: $(foreground_on "$tty")"
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t e2e; }
# States to wait for: the pane shows TEXT, or has a row that is TEXT whole; a
# process has ended.
screen_shows() { screen_text | grep -qF -- "$1"; }
screen_has_row() { screen_text | grep -qxF -- "$1"; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }

# wait_for TEXT [SECONDS]: waits until the pane shows TEXT.
wait_for() {
  local deadline=$(( $(date +%s) + ${2:-10} ))
  until screen_text | grep -qF -- "$1"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "timed out waiting for: $1" >&2
      screen_text >&2
      exit 1
    fi
    sleep 0.1
  done
}

keys() { tmux -L "$SOCKET" send-keys -t e2e "$@"; }

fail() {
  echo "FAIL: $*" >&2
  screen_text >&2
  exit 1
}
