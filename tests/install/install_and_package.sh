#!/usr/bin/env bash
# install_and_package.sh BUILD VERSION: installs the build into a temporary
# DESTDIR and runs the programs from there, then builds the Debian package and
# checks what it holds.
set -euo pipefail
BUILD=$1 VERSION=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >/dev/null
root="$WORK/root"
expected_files="./usr/bin/qorcmd
./usr/bin/qormgr
./usr/bin/qormgrsu
./usr/share/doc/qor-file-area-manager/README.md
./usr/share/doc/qor-file-area-manager/copyright
./usr/share/man/man1/qorcmd.1.gz
./usr/share/man/man1/qormgr.1.gz
./usr/share/man/man1/qormgrsu.1.gz"
installed=$(cd "$root" && find . -type f | sort)
[ "$installed" = "$expected_files" ] || fail "installed files:"$'\n'"$installed"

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

# The package: the same files, dependencies from the shared libraries, a
# summary and a long description, stripped programs.
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/package/qor-file-area-manager_"$VERSION"_*.deb)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$listed" = "$expected_files" ] || fail "package files:"$'\n'"$listed"
shown=$("$root/usr/bin/qormgr" --version | sed -n '1s/.* //p')
[ "$(dpkg-deb -f "$deb" Version)" = "$shown" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), qormgr --version $shown"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libstdc++6; do
  grep -q "$library (>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "ncurses-term" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description: $description"
dpkg-deb -x "$deb" "$WORK/unpacked"
for program in qormgr qormgrsu qorcmd; do
  ! readelf -S "$WORK/unpacked/usr/bin/$program" | grep -qE '\.symtab|\.debug_info' ||
    fail "$program is not stripped"
done
echo "install and package: passed"
