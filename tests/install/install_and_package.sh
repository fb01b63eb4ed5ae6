#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_and_package.sh SOURCE BUILD VERSION: make install into a temporary
# DESTDIR, the programs run from there, and make uninstall takes away all it
# put; then the Debian package: what it holds, and lintian finds nothing in it.
set -euo pipefail
SOURCE=$1 BUILD=$2 VERSION=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export QOR_MAINTAINER="Jo Sysop <jo@example.org>"
unset DEBFULLNAME DEBEMAIL
# make, apart from any make this test runs under.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$SOURCE" --no-print-directory \
    BUILD="$BUILD" INSTALLED="$WORK/installed" "$@"
}

root="$WORK/root"
run_make install DESTDIR="$root" PREFIX=/usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "make install"; }
expected_files="./usr/bin/qorcmd
./usr/bin/qormgr
./usr/bin/qormgrsu
./usr/lib/qor-file-area-manager/qormgr-nightly
./usr/lib/systemd/system/qormgr-nightly@.service
./usr/lib/systemd/system/qormgr-nightly@.timer
./usr/share/doc/qor-file-area-manager/README.md
./usr/share/doc/qor-file-area-manager/changelog.gz
./usr/share/doc/qor-file-area-manager/copyright
./usr/share/doc/qor-file-area-manager/examples/qormgr.cron
./usr/share/man/man1/qorcmd.1.gz
./usr/share/man/man1/qormgr.1.gz
./usr/share/man/man1/qormgrsu.1.gz"
installed=$(cd "$root" && find . -type f | sort)
[ "$installed" = "$expected_files" ] || fail "installed files:"$'\n'"$installed"
for program in qormgr qormgrsu qorcmd; do
  ! readelf -S "$root/usr/bin/$program" | grep -qE '\.symtab|\.debug_info' ||
    fail "make install left $program unstripped"
done
gzip -dc "$root/usr/share/doc/qor-file-area-manager/changelog.gz" | head -1 |
  grep -qx "qor-file-area-manager ($VERSION) unstable; urgency=medium" || fail "changelog"

# The installed programs run from there.
[ "$("$root/usr/bin/qormgr" --version)" = "qormgr (QOR File Area Manager) $VERSION" ] ||
  fail "installed qormgr --version"
mkdir -p "$WORK/area/games"
printf '12345' > "$WORK/area/games/doom.zip"
listing=$(QORMGR_DRIVES="C=$WORK/area" "$root/usr/bin/qorcmd" /C 'DIR C:\GAMES')
grep -q "^DOOM     ZIP             5 " <<<"${listing//$'\r'/}" || fail "installed qorcmd DIR: $listing"
for page in qormgr qormgrsu qorcmd; do
  warnings=$(gzip -dc "$root/usr/share/man/man1/$page.1.gz" | groff -ww -z -man 2>&1)
  [ -z "$warnings" ] || fail "installed $page.1: $warnings"
done

run_make uninstall DESTDIR="$root" >"$WORK/uninstall.log" 2>&1 ||
  { cat "$WORK/uninstall.log"; fail "make uninstall"; }
left=$(find "$root" -mindepth 1)
[ -z "$left" ] || fail "make uninstall left:"$'\n'"$left"

# The package: the same files, dependencies from the shared libraries, a
# summary and a long description, stripped programs.
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/package/qor-file-area-manager_"$VERSION"_*.deb)
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$QOR_MAINTAINER" ] ||
  fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$listed" = "$expected_files" ] || fail "package files:"$'\n'"$listed"
shown=$("$BUILD/bin/qormgr" --version | sed -n '1s/.* //p')
[ "$(dpkg-deb -f "$deb" Version)" = "$shown" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), qormgr --version $shown"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libstdc++6; do
  grep -q "$library (>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done
# libarchive, which the programs load only when they open an archive.
grep -qE "libarchive13[a-z0-9]* \(>= " <<<"$depends" || fail "Depends lacks libarchive: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "ncurses-term" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description: $description"
dpkg-deb -x "$deb" "$WORK/unpacked"
for program in qormgr qormgrsu qorcmd; do
  ! readelf -S "$WORK/unpacked/usr/bin/$program" | grep -qE '\.symtab|\.debug_info' ||
    fail "$program is not stripped"
done
lintian_says=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ' || true)
[ -z "$lintian_says" ] || fail "lintian:"$'\n'"$lintian_says"

# Without a maintainer (where the build has none set) there is no package,
# and the message says what to set.
if grep -qx 'QOR_MAINTAINER:STRING=' "$BUILD/CMakeCache.txt"; then
  (cd "$BUILD" && env -u QOR_MAINTAINER cpack -G DEB -B "$WORK/unsigned" >"$WORK/unsigned.log" 2>&1) &&
    fail "a package without a maintainer"
  grep -q "set QOR_MAINTAINER='Full Name <address>'" "$WORK/unsigned.log" ||
    fail "cpack without a maintainer said: $(cat "$WORK/unsigned.log")"
fi
echo "install and package: passed"
