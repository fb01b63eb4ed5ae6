#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The three programs as a user meets them on the command line: help, version,
# a bad argument, no terminal, and the one-shot jobs (qormgrsu --demo, qorcmd).
set -euo pipefail
BIN=${BIN:?the directory of the built programs}
VERSION=${VERSION:?the project version}
README=${README:?the README of the repository}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }

# run PROGRAM ARGS...: sets OUT, ERR and STATUS.
run() {
  STATUS=0
  "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || STATUS=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
}

expect() {  # expect WHAT STATUS OUT-PATTERN ERR-PATTERN
  [ "$STATUS" = "$2" ] || fail "$1: status $STATUS, not $2 (stderr: $ERR)"
  [[ "$OUT" =~ $3 ]] || fail "$1: stdout was: $OUT"
  [[ "$ERR" =~ $4 ]] || fail "$1: stderr was: $ERR"
}

for p in qormgr qormgrsu qorcmd; do
  run "$BIN/$p" --help
  expect "$p --help" 0 "^Usage: $p " "^$"
  grep -q -- "--version" "$WORK/out" || fail "$p --help does not list --version"
  run "$BIN/$p" -h
  expect "$p -h" 0 "^Usage: $p " "^$"
  run "$BIN/$p" --version
  expect "$p --version" 0 "^$p \\(QOR File Area Manager\\) ${VERSION//./\\.}$" "^$"
  run "$BIN/$p" --no-such-option
  expect "$p --no-such-option" 2 "^$" \
    "^$p: unrecognized option '--no-such-option'"$'\n'"Try '$p --help' for more information\\.$"
done

run "$BIN/qormgr" unknown-word
expect "qormgr unknown-word" 2 "^$" "^qormgr: unknown command 'unknown-word'"
run "$BIN/qormgrsu" extra
expect "qormgrsu extra" 2 "^$" "^qormgrsu: unexpected argument 'extra'"
run "$BIN/qorcmd" DIR
expect "qorcmd without /C" 2 "^$" "^qorcmd: expected /C"

# Outside a terminal each program says which one it is.
for p in qormgr qormgrsu; do
  run "$BIN/$p"
  expect "$p without a terminal" 1 "^$" "^$p: needs a terminal"
done
[ ! -e QORMGR.DAT ] || fail "qormgr wrote QORMGR.DAT without a terminal"

# The demo board: its full path on stdout; a second run refuses on stderr.
mkdir board
cd board
run "$BIN/qormgrsu" --demo
expect "qormgrsu --demo" 0 "^The demo board is ready in $WORK/board\\.$" "^$"
run "$BIN/qormgrsu" --demo
expect "qormgrsu --demo again" 1 "^$" "^qormgrsu: QORMGR\\.DAT already exists in $WORK/board;"
# What the README shows of the demo board is what it does.
run "$BIN/qormgr" check --all
readme_check=$(sed -n '/^\$ qormgr check --all$/,/^```$/p' "$README" | sed '1d;$d')
[ -n "$readme_check" ] || fail "the README shows no check of the demo board"
[ "$OUT" = "$readme_check" ] || fail "qormgr check --all on the demo board: $OUT"
cd "$WORK"

# qorcmd runs the DOS command line on the mapped drive; a failure is status 1.
mkdir -p area
printf 'hello' > area/readme.txt
export QORMGR_DRIVES="C=$WORK/area"
run "$BIN/qorcmd" /C 'DIR C:\'
expect "qorcmd DIR" 0 "README   TXT             5 " "^$"
run "$BIN/qorcmd" /c 'DIR C:\NOSUCH\*.*'
expect "qorcmd DIR of a missing directory" 1 "Volume in drive C" "^Path not found"
run "$BIN/qorcmd" /C RENAME 'C:\README.TXT' OTHER.TXT
expect "qorcmd RENAME" 0 "^$" "^$"
[ -f area/OTHER.TXT ] && [ ! -e area/readme.txt ] || fail "RENAME did not rename"

# The short name the README gives for a long name is the one DIR shows.
readme_alias=$(grep -o '`[^`]*` for `Long Name Zebra.txt`' "$README" | sed 's/^`\([^`]*\)`.*/\1/')
[ -n "$readme_alias" ] || fail "the README gives no short name for Long Name Zebra.txt"
: > "area/Long Name Zebra.txt"
run "$BIN/qorcmd" /C 'DIR C:\'
shown=$(tr -d '\r' <<<"$OUT" | awk '$2 == "TXT" && $1 ~ /~/ { print $1 "." $2 }')
[ "$shown" = "$readme_alias" ] || fail "the README says $readme_alias, DIR shows $shown"
echo "command lines: passed"
