// The core of a directory merge as a process of its own: the listed names
// and a descriptions file read, cleaned, sorted by name and written, through
// the manager's own functions.
//   bench_merge_core NAMES DESCRIPTIONS OUTPUT

#include <sys/stat.h>

#include <cstdio>

#include "config/area_list.h"
#include "descriptions/descriptions_file.h"
#include "fileops/merge_operation.h"
#include "platform/text_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_merge_core NAMES DESCRIPTIONS OUTPUT\n");
    return 2;
  }
  config::Area area;
  area.list_file_name = "FILES.BBS";
  area.placement = 'A';
  const std::string base;
  config::TrapLines traps;
  traps.fill("*** NOT USED ***");
  traps[0] = "FILES.BAK";
  descriptions::TagList tags;
  tags.slots.fill("*** NOT USED ***");
  tags.slots[0] = "---";
  const fileops::MergeBoard board{area, base, traps, tags};

  descriptions::LineList list;
  std::vector<std::string>& lines = list.lines();
  // As the merge does: room for the lines at about 24 bytes a line.
  struct stat st;
  std::size_t bytes = 0;
  for (int i = 1; i <= 2; ++i)
    if (::stat(argv[i], &st) == 0) bytes += static_cast<std::size_t>(st.st_size);
  lines.reserve(bytes / 24 + 1);
  platform::LineReader names(argv[1]);
  for (std::string line; names.next(line);) lines.push_back(line);
  platform::LineReader described(argv[2]);
  for (std::string line; described.next(line);) lines.push_back(line);
  fileops::clean_and_order(board, lines);
  descriptions::write_descriptions(argv[3], list);
  return 0;
}
