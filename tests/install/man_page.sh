#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# man_page.sh PAGE PROGRAM: the manual page renders without a warning, has the
# sections a user looks for, and names every option that PROGRAM --help lists.
set -euo pipefail
page=$1 program=$2
fail() { echo "FAIL: $page: $*" >&2; exit 1; }

warnings=$(groff -ww -z -man "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
  grep -qx "\\.SH \"\\?$section\"\\?" "$page" || fail "no $section section"
done

# Options as the page writes them: \-\-name.
for option in $("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || fail "does not describe $option"
done
echo "$(basename "$page"): passed"
