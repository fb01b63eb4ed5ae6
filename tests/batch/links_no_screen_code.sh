#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program given (the batch commands alone) holds no code of the manager's
# screens: nothing that draws, reads keys or runs a page, and nothing of the
# modules built on them. The code page and the reading of replies' numbers are
# text rules, not screens, and may be there.
set -eu
program=$1
symbols=$(nm -C --defined-only "$program") || { echo "nm failed on $program" >&2; exit 2; }
screen_code='(^| )(app|session|areas|editview)::'
screen_code="$screen_code|screen::(Console|Screen|ScriptedTerminal|TypedCharacters|NcursesTerminal)\\b"
screen_code="$screen_code|screen::(shown_on|print_command_output|run_command|size_notice|catch_end_signals)\\b"
screen_code="$screen_code|allfiles::all_files_(start|area|next_area)\\b"
screen_code="$screen_code|fileops::(merge_start|merge_capture|merge_read|merge_and_write|single_entry_merge|delete_entry|move_entry|give_dos_names_on_screen)\\b"
screen_code="$screen_code|(^| )(initscr|newterm|wgetch|endwin)$"
found=$(printf '%s\n' "$symbols" | grep -E "$screen_code" || true)
if [ -n "$found" ]; then
  echo "screen code linked into $program:" >&2
  printf '%s\n' "$found" | head -20 >&2
  exit 1
fi
# The check looks at something: the batch commands themselves are there.
printf '%s\n' "$symbols" | grep -q 'batch::run_command' || {
  echo "no batch::run_command in $program" >&2
  exit 2
}
