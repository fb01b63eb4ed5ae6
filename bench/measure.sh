#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the merge, the all-files list and DIR as processes next to the tools a
# sysop would otherwise use, on boards made for the purpose, and prints one
# table: for each measure the product, the anchor, their ratio and the goal.
# Product and anchor run in turn, five times each; the medians are compared.
#   bench/measure.sh BUILD_DIR
set -euo pipefail

BIN=$(cd "${1:?usage: bench/measure.sh BUILD_DIR}/bin" && pwd)
ROUNDS=${ROUNDS:-5}
MERGE_FILES=${MERGE_FILES:-100000}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qor-measure.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# ms COMMAND: runs COMMAND (a shell text) and prints its wall time in ms.
ms() {
  local start=$EPOCHREALTIME
  eval "$1"
  local end=$EPOCHREALTIME
  echo $(((${end/./} - ${start/./}) / 1000))
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(((${#} + 1) / 2))p"; }

# peak_kib COMMAND: the largest resident size COMMAND reached, in KiB.
peak_kib() {
  /usr/bin/time -f '%M' -o "$WORK/peak" sh -c "$1"
  tail -n 1 "$WORK/peak"
}

ROWS=()
# row MEASURE PRODUCT ANCHOR GOAL UNIT: one line of the table; the ratio is
# PRODUCT / ANCHOR, and the goal a ceiling on it.
row() {
  local ratio met
  ratio=$(awk -v p="$2" -v a="$3" 'BEGIN { printf "%.2f", (a > 0 ? p / a : 0) }')
  met=$(awk -v r="$ratio" -v g="$4" 'BEGIN { print (g == "-" ? "-" : (r <= g ? "met" : "NOT MET")) }')
  ROWS+=("$(printf '%-60s %10s %10s %7s %6s  %s' "$1" "$2 $5" "$3 $5" "$ratio" "$4" "$met")")
  echo "${ROWS[-1]}" >&2
}

# compare MEASURE GOAL PREPARE PRODUCT ANCHOR: medians of the rounds, product
# and anchor in turn, PREPARE (untimed) before each run.
compare() {
  local p=() a=() r
  for ((r = 0; r < ROUNDS; ++r)); do
    eval "$3"
    p+=("$(ms "$4")")
    eval "$3"
    a+=("$(ms "$5")")
  done
  row "$1" "$(median "${p[@]}")" "$(median "${a[@]}")" "$2" ms
}

echo "making the boards in $WORK" >&2
"$BIN/bench_board" merge "$WORK/merge" "$MERGE_FILES"
"$BIN/bench_board" all-files "$WORK/list" 300 1000
"$BIN/bench_board" check "$WORK/check" 300 1000
"$BIN/bench_board" missing "$WORK/missing" 4000
"$BIN/bench_board" all-files "$WORK/dated" 300 1000 files
M="$WORK/merge"
cp "$M/AREA/FILES.BBS" "$WORK/FILES.ORIG"
RESTORE="cp '$WORK/FILES.ORIG' '$M/AREA/FILES.BBS'; rm -f '$M/AREA/QORMGRTM.TMP'"
lines=$(($(wc -l < "$M/NAMES.TXT") + $(wc -l < "$M/FILES.BBS")))

compare "merge core as a process ($lines lines), against sort -s" 0.5 ":" \
  "'$BIN/bench_merge_core' '$M/NAMES.TXT' '$M/FILES.BBS' '$WORK/core.out'" \
  "LC_ALL=C sort -s '$M/NAMES.TXT' '$M/FILES.BBS' > '$WORK/sort.out'"

# In process: the merge rules on 100,000 and on 10,000 names, from the
# Google Benchmark program; n log n would make the ratio 12.5.
core=$("$BIN/bench_merge" --benchmark_filter='BM_(Merge|PlainSort)/(10000|100000)$' \
  --benchmark_repetitions="$ROUNDS" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ { gsub(/"/, "", $1); print $1, $3 }')
# in_process NAME N: the median of benchmark NAME on N names, to a hundredth
# of a ms (the ratio of figures rounded to whole ms would be off by up to a
# few per cent).
in_process() { awk -v b="BM_$1/$2_median" '$1 == b { printf "%.2f", $2 }' <<< "$core"; }
row "merge core in process, 100,000 / 10,000 names" \
  "$(in_process Merge 100000)" "$(in_process Merge 10000)" 12 ms
# Not a goal: how a plain std::sort of the same lines grows on this machine.
row "  for scale: std::sort of the same lines, 100,000 / 10,000" \
  "$(in_process PlainSort 100000)" "$(in_process PlainSort 10000)" - ms

L="$WORK/list"
compare "all-files list, 300 areas x 1,000 lines (qormgr all-files)" 1.2 ":" \
  "(cd '$L' && '$BIN/qormgr' all-files > /dev/null)" \
  "(cd '$L' && cat A*/FILES.BBS > '$WORK/cat.out' && sync '$WORK/cat.out')"
compare "option 6 end to end, the same board" 2.0 ":" \
  "(cd '$L' && '$BIN/bench_manager' '6\\n\\n{F1}' > /dev/null)" \
  "(cd '$L' && cat A*/FILES.BBS > '$WORK/cat.out' && sync '$WORK/cat.out')"
compare "HTML page of the same board (qormgr all-files --html)" 1.5 ":" \
  "(cd '$L' && '$BIN/qormgr' all-files --html '$WORK/files.html' > /dev/null)" \
  "(cd '$L' && cat A*/FILES.BBS > '$WORK/cat.out' && sync '$WORK/cat.out')"
D="$WORK/dated"
compare "new-files list, the same board with every entry's file there" 1.0 ":" \
  "(cd '$D' && '$BIN/qormgr' new-files --days 30 > /dev/null)" \
  "(cd '$D' && '$BIN/qormgr' all-files > /dev/null && find A* -type f -newermt @0 -printf '' )"
list_peak=$(cd "$L" && peak_kib "'$BIN/qormgr' all-files > /dev/null")
html_peak=$(cd "$L" && peak_kib "'$BIN/qormgr' all-files --html '$WORK/files.html' > /dev/null")
row "peak memory of the HTML page, against the text list's" "$html_peak" "$list_peak" 1.5 KiB

LS="(cd '$M' && ls -l AREA | LC_ALL=C sort > '$WORK/ls.out')"
compare "option 4 end to end, $MERGE_FILES files (Enter to menu)" 0.6 "$RESTORE" \
  "(cd '$M' && '$BIN/bench_manager' '4\\n{F1}' > /dev/null)" "$LS"
compare "qormgr merge of the same area" 0.6 "$RESTORE" \
  "(cd '$M' && '$BIN/qormgr' merge --all > /dev/null)" "$LS"
compare "DIR of $MERGE_FILES files into a file (qorcmd)" 0.5 ":" \
  "(cd '$M' && '$BIN/qorcmd' /C 'DIR AREA\\*.* > DIR.OUT')" \
  "(cd '$M' && ls -l AREA > '$WORK/ls.out')"

eval "$RESTORE"
input_kib=$((($(stat -c %s "$M/AREA/FILES.BBS") + $(stat -c %s "$M/NAMES.TXT")) / 1024))
peak=$(cd "$M" && peak_kib "'$BIN/qormgr' merge --all > /dev/null")
row "peak memory of qormgr merge, against its input" "$((peak / 1024))" \
  "$(awk -v k="$input_kib" 'BEGIN { printf "%.1f", k / 1024 }')" 2 MiB

# check reports findings, so its status is 1.
C="$WORK/check"
compare "qormgr check --all, 300 areas x 1,000 files" 1.0 ":" \
  "(cd '$C' && '$BIN/qormgr' check --all > '$WORK/check.out' || true)" \
  "(cd '$C' && ls -lU A*/ > '$WORK/ls.out' && cat A*/FILES.BBS > '$WORK/cat.out')"
descriptions_kib=$(($(cat "$C"/A*/FILES.BBS | wc -c) / 1024))
peak=$(cd "$C" && peak_kib "'$BIN/qormgr' check --all > /dev/null || true")
row "peak memory of qormgr check --all, against the descriptions" "$((peak / 1024))" \
  "$(awk -v k="$descriptions_kib" 'BEGIN { printf "%.1f", k / 1024 }')" 4 MiB
# Against one second: 4,000 entries whose files are gone, beside 4,000 files.
p=()
for ((r = 0; r < ROUNDS; ++r)); do
  p+=("$(ms "(cd '$WORK/missing' && '$BIN/qormgr' check --all > /dev/null || true)")")
done
row "qormgr check, 4,000 missing entries x 4,000 files, against 1 s" "$(median "${p[@]}")" 1000 1.0 ms

# How the merge grows: the merge core as a process (against sort -s),
# qormgr merge and option 4 (against ls -l | sort) and the merge's peak
# memory (against its input) at 10,000, 100,000 and 1,000,000 names, and
# the exponents fitted to them (1.0 is linear; goal: the core at most 1.1,
# the process bounded by the listing, whose own exponent stands beside it).
# SCALE_NAMES changes the sizes.
SCALE_NAMES=${SCALE_NAMES:-"10000 100000 1000000"}
core_ms=() merge_ms=() ls_ms=() sizes=()
for n in $SCALE_NAMES; do
  S="$WORK/scale-$n"
  "$BIN/bench_board" merge "$S" "$n"
  cp "$S/AREA/FILES.BBS" "$WORK/SCALE.ORIG"
  c=() s=() m=() o=() l=()
  for ((r = 0; r < ROUNDS; ++r)); do
    c+=("$(ms "'$BIN/bench_merge_core' '$S/NAMES.TXT' '$S/FILES.BBS' '$WORK/core.out'")")
    s+=("$(ms "LC_ALL=C sort -s '$S/NAMES.TXT' '$S/FILES.BBS' > '$WORK/sort.out'")")
    cp "$WORK/SCALE.ORIG" "$S/AREA/FILES.BBS"
    m+=("$(ms "(cd '$S' && '$BIN/qormgr' merge --all > /dev/null)")")
    cp "$WORK/SCALE.ORIG" "$S/AREA/FILES.BBS"
    rm -f "$S/AREA/QORMGRTM.TMP"
    o+=("$(ms "(cd '$S' && '$BIN/bench_manager' '4\\n{F1}' > /dev/null)")")
    l+=("$(ms "(cd '$S' && ls -l AREA | LC_ALL=C sort > '$WORK/ls.out')")")
  done
  sizes+=("$n") core_ms+=("$(median "${c[@]}")") merge_ms+=("$(median "${m[@]}")")
  ls_ms+=("$(median "${l[@]}")")
  row "  merge core as a process, $n names, against sort -s" "${core_ms[-1]}" \
    "$(median "${s[@]}")" 0.5 ms
  row "  qormgr merge, $n names, against ls -l | sort" "${merge_ms[-1]}" "${ls_ms[-1]}" 0.6 ms
  row "  option 4 end to end, $n names, against ls -l | sort" "$(median "${o[@]}")" \
    "${ls_ms[-1]}" 0.6 ms
  cp "$WORK/SCALE.ORIG" "$S/AREA/FILES.BBS"
  scale_input_kib=$((($(stat -c %s "$S/AREA/FILES.BBS") + $(stat -c %s "$S/NAMES.TXT")) / 1024))
  scale_peak=$(cd "$S" && peak_kib "'$BIN/qormgr' merge --all > /dev/null")
  row "  peak memory of qormgr merge, $n names, against its input" "$((scale_peak / 1024))" \
    "$(awk -v k="$scale_input_kib" 'BEGIN { printf "%.1f", k / 1024 }')" 2 MiB
  rm -rf "$S"
done
# exponent FIRST_SIZE LAST_SIZE FIRST_MS LAST_MS
exponent() { awk -v a="$1" -v b="$2" -v x="$3" -v y="$4" \
  'BEGIN { if (x < 1) x = 1; printf "%.2f", log(y / x) / log(b / a) }'; }
first=0 last=$((${#sizes[@]} - 1))
if [ "$last" -gt 0 ]; then
  core_exp=$(exponent "${sizes[first]}" "${sizes[last]}" "${core_ms[first]}" "${core_ms[last]}")
  merge_exp=$(exponent "${sizes[first]}" "${sizes[last]}" "${merge_ms[first]}" "${merge_ms[last]}")
  ls_exp=$(exponent "${sizes[first]}" "${sizes[last]}" "${ls_ms[first]}" "${ls_ms[last]}")
  row "merge core's fitted exponent, ${sizes[first]} to ${sizes[last]} names" "$core_exp" 1 1.1 ""
  row "qormgr merge's fitted exponent, against ls -l | sort's" "$merge_exp" "$ls_exp" 1.1 ""
fi

# The web page of 100 areas x 1,000 lines in Chromium: the load and the
# first filter result against 1.5 s, a key of the filter against 100 ms.
G="$WORK/page"
"$BIN/bench_board" all-files "$G" 100 1000 files
(cd "$G" && "$BIN/qormgr" all-files --html "$WORK/page.html" > /dev/null)
if /usr/bin/python3 -c 'import selenium' 2> /dev/null && [ -x /usr/bin/chromium ]; then
  loads=() answers=()
  for ((r = 0; r < ROUNDS; ++r)); do
    read -r load answer < <(/usr/bin/python3 "$(dirname "$0")/page_timing.py" "$WORK/page.html")
    loads+=("$load") answers+=("$answer")
  done
  row "web page of 100 x 1,000 lines in Chromium: load + filter, against 1.5 s" \
    "$(median "${loads[@]}")" 1500 1.0 ms
  row "  a key typed into its filter, against 100 ms" "$(median "${answers[@]}")" 100 1.0 ms
  row "  the page's size, against the descriptions files'" "$(($(stat -c %s "$WORK/page.html") / 1024))" \
    "$(($(cat "$G"/A*/FILES.BBS | wc -c) / 1024))" - KiB
else
  echo "no Chromium with Selenium: the page's timing rows are left out" >&2
fi

# The board's checks of new files. Integrity: 1,000 new ZIP uploads tested
# by a merge, against unzip -tq over the same files.
U="$WORK/uploads"
"$BIN/bench_board" merge "$U" 10 > /dev/null
rm -f "$U"/AREA/*
mkdir -p "$WORK/zips"
for ((i = 0; i < 1000; ++i)); do
  printf 'Upload number %d, a game of the month\r\n' "$i" > "$WORK/zips/FILE_ID.DIZ"
  head -c $((2000 + i * 37)) /dev/urandom > "$WORK/zips/GAME.EXE"
  (cd "$WORK/zips" && zip -q "$U/AREA/UP$i.ZIP" FILE_ID.DIZ GAME.EXE)
done
touch -d '1 hour ago' "$U"/AREA/*.ZIP
UP_RESTORE="printf '' > '$U/AREA/FILES.BBS'"
compare "arrival integrity of 1,000 new ZIP uploads (qormgr merge), against unzip -tq" 1.0 \
  "$UP_RESTORE" \
  "(cd '$U' && printf 'arrival_checks=integrity\r\n' > .qormgr.ini && '$BIN/qormgr' merge --all > /dev/null)" \
  "(cd '$U/AREA' && for f in *.ZIP; do unzip -tq \"\$f\" > /dev/null; done)"
# Duplicates: a merge of 100 new files on a board of 100,000, against the
# same merge without checks.
P="$WORK/dupes"
"$BIN/bench_board" dupes "$P" 100 1000 100
cp "$P/A000/FILES.BBS" "$WORK/DUPES.ORIG"
DUPES_RESTORE="cp '$WORK/DUPES.ORIG' '$P/A000/FILES.BBS'"
compare "merge of 100 new files with dupes, 100,000-file board, against without" 2.0 \
  "$DUPES_RESTORE" \
  "(cd '$P' && printf 'arrival_checks=dupes\r\n' > .qormgr.ini && '$BIN/qormgr' merge 1 > /dev/null)" \
  "(cd '$P' && rm -f .qormgr.ini && '$BIN/qormgr' merge 1 > /dev/null)"

echo
printf '%-60s %10s %10s %7s %6s  %s\n' measure product anchor ratio goal ""
printf '%s\n' "${ROWS[@]}"
