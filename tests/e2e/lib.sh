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
  for _ in $(seq 50); do tmux -L "$SOCKET" has-session 2>/dev/null || break; sleep 0.1; done
  sleep 0.1
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t e2e; }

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
