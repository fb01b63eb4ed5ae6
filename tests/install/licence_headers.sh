#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# licence_headers.sh SOURCE: every source file says its licence in one line
# at its head (after a #! line), and COPYING holds the licence's text.
set -euo pipefail
SOURCE=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$SOURCE"
line='SPDX-License-Identifier: GPL-3.0-or-later'
missing=$(
  { find src tests bench fuzz cmake man -type f \
      \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' -o -name '*.sh' -o -name '*.cmake' \
         -o -name 'CMakeLists.txt' -o -name '*.1' \) -not -path 'fuzz/seeds/*'
    printf '%s\n' CMakeLists.txt Makefile .ci/run; } |
  while IFS= read -r f; do head -n 2 "$f" | grep -qF "$line" || echo "$f"; done
)
[ -z "$missing" ] || fail "no licence line in:"$'\n'"$missing"
grep -q "GNU GENERAL PUBLIC LICENSE" COPYING && grep -q "Version 3, 29 June 2007" COPYING ||
  fail "COPYING does not hold the GPL version 3"
grep -qx "License: GPL-3.0-or-later" COPYRIGHT || fail "COPYRIGHT names another licence"
echo "licence headers: passed"
