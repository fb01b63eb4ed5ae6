#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ctrl-Z under a parent that waits for the manager (a shell script, make)
# stops the whole job, so the interactive shell takes the terminal back and
# lists the job as stopped; fg continues the parent and the manager together,
# the reply typed so far intact.
source "$(dirname "$0")/lib.sh"

(cd "$WORK" && "$BIN/qormgrsu" --demo >/dev/null)
MENU="Enter Selection or press Function Key F1 to EXIT....."
printf 'run:\n\tcd . && %s; echo "child done"\n' "'$BIN/qormgr'" > "$WORK/Makefile"

# The processes below the pane's shell, one pid a line.
job_pids() {
  local pids queue pid
  queue=$(tmux -L "$SOCKET" display-message -p -t e2e '#{pane_pid}')
  pids=""
  while [ -n "$queue" ]; do
    set -- $queue; pid=$1; shift; queue="$*"
    for child in $(pgrep -P "$pid"); do pids="$pids $child"; queue="$queue $child"; done
  done
  echo $pids
}

# all_in_state LETTER: every process of the job is in that state (T stopped, S or R running).
all_in_state() {
  local pid state
  for pid in $(job_pids); do
    state=$(ps -o stat= -p "$pid" | cut -c1)
    case "$1" in
      T) [ "$state" = T ] || return 1 ;;
      *) [ "$state" != T ] || return 1 ;;
    esac
  done
}

for parent in "sh -c \"'$BIN/qormgr'; echo 'child done'\"" "make -s run"; do
  start_pane "bash --norc --noprofile -i"
  wait_foreground bash
  keys -l "PS1='shell> '"; keys Enter
  keys -l "$parent"; keys Enter
  wait_for "$MENU"
  [ "$(job_pids | wc -w)" -ge 2 ] || fail "$parent: no parent process below the shell"
  keys -l "7"; keys C-z
  wait_for "Stopped"
  wait_for "shell>"
  wait_until all_in_state T || fail "$parent: not every process of the job stopped: $(ps -o pid,stat,comm -p "$(job_pids | tr ' ' ,)")"
  keys -l "jobs"; keys Enter
  wait_for "Stopped"
  keys -l "fg"; keys Enter
  wait_for "$MENU 7"
  all_in_state R || fail "$parent: the job did not continue"
  keys BSpace F1
  wait_for "child done"
  keys -l 'echo "EXIT=$?"'; keys Enter
  wait_for "EXIT=0"
  stop_pane
done
echo "job control: passed"
