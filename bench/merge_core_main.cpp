// SPDX-License-Identifier: GPL-3.0-or-later
// The core of a directory merge as a process of its own: the listed names
// and a descriptions file read, cleaned, sorted by name and written, through
// the manager's own functions.
//   bench_merge_core NAMES DESCRIPTIONS OUTPUT

#include <cstdio>

#include "config/area_list.h"
#include "descriptions/descriptions_file.h"
#include "fileops/merge_operation.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_merge_core NAMES DESCRIPTIONS OUTPUT\n");
    return 2;
  }
  config::Area area;
  area.list_file_name = "FILES.BBS";
  area.placement = config::Placement::Alphabetical;
  config::Board whole;
  whole.traps.fill("*** NOT USED ***");
  whole.traps[0] = "FILES.BAK";
  whole.tags.slots.fill("*** NOT USED ***");
  whole.tags.slots[0] = "---";
  const config::BoardArea board{whole, area};

  descriptions::LineStore lines;
  lines.append_file(argv[1]);
  const platform::LineEnds ends = lines.append_file(argv[2]);
  fileops::clean_and_order(board, lines);
  descriptions::write_descriptions(argv[3], lines.lines, ends);
  return 0;
}
