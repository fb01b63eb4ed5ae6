#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# nightly_units.sh SOURCE BUILD: the nightly script, service and timer as
# installed: systemd-analyze verify finds nothing in the units of a board,
# and the script runs the merge and both lists of a board as its owner.
set -euo pipefail
SOURCE=$1 BUILD=$2
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Installed with a prefix of its own, so that the units name programs that are there.
cmake --install "$BUILD" --prefix "$WORK/usr" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "install"; }
units="$WORK/usr/lib/systemd/system"
for unit in qormgr-nightly@.service qormgr-nightly@.timer; do
  [ -f "$units/$unit" ] || fail "$unit is not installed"
done
[ -x "$WORK/usr/lib/qor-file-area-manager/qormgr-nightly" ] || fail "the nightly script is not installed"
[ -f "$WORK/usr/share/doc/qor-file-area-manager/examples/qormgr.cron" ] || fail "no cron example"

# The instance of a board in /srv/bbs, as systemctl enable would make it.
if command -v systemd-analyze >/dev/null; then
  mkdir -p "$WORK/instance"
  cp "$units/qormgr-nightly@.service" "$WORK/instance/qormgr-nightly@srv-bbs.service"
  cp "$units/qormgr-nightly@.timer" "$WORK/instance/qormgr-nightly@srv-bbs.timer"
  said=$(MANPATH="$WORK/usr/share/man" systemd-analyze verify \
    "$WORK/instance/qormgr-nightly@srv-bbs.service" "$WORK/instance/qormgr-nightly@srv-bbs.timer" 2>&1) ||
    fail "systemd-analyze verify: $said"
  [ -z "$said" ] || fail "systemd-analyze verify says: $said"
else
  echo "systemd-analyze not found (apt-get install systemd): the units were not verified"
fi

# The script on a demo board: the merge and both lists, as the board's owner.
mkdir "$WORK/board"
(cd "$WORK/board" && "$WORK/usr/bin/qormgrsu" --demo >/dev/null)
owner=root
if [ "$(id -u)" = 0 ]; then
  chown -R nobody: "$WORK/board"
  owner=nobody
fi
status=0
QORMGR_DRIVES="C=$WORK/board" "$WORK/usr/lib/qor-file-area-manager/qormgr-nightly" "$WORK/board" \
  >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -le 1 ] || fail "qormgr-nightly ended $status: $(cat "$WORK/err")"
grep -q "names added" "$WORK/out" || fail "no merge: $(cat "$WORK/out" "$WORK/err")"
for list in ALLFILES.TXT NEWFILES.TXT; do
  found=$(find "$WORK/board" -maxdepth 1 -iname "$list")
  [ -n "$found" ] || fail "no $list: $(cat "$WORK/out" "$WORK/err")"
  [ "$(stat -c %U "$found")" = "$owner" ] || fail "$list belongs to $(stat -c %U "$found")"
done
echo "nightly units: passed"
