// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/listed_blocks.h"

#include <cstdio>

namespace batch {

// Makes one pass in the blocks' own order. With `since`, comment lines wait in `heading` until an
// entry below them qualifies; the results point at the area's blocks, so the area must outlive
// them.
std::vector<ListedBlock> listed_blocks(const AreaBlocks& area, EntryFiles& files,
                                       std::optional<std::time_t> since) {
  std::vector<ListedBlock> listed;
  listed.reserve(area.blocks().size());
  std::vector<const Block*> heading;  // the comment run over the entries now read
  bool heading_listed = false;
  bool after_entry = true;  // a comment line here begins a new run
  for (const Block& b : area.blocks()) {
    if (b.kind == Block::Kind::Comment) {
      // Without `since`, `heading` stays empty, so the flush further down adds nothing.
      if (!since) {
        listed.push_back({&b, std::nullopt});
        continue;
      }
      if (after_entry) {
        heading.clear();
        heading_listed = false;
      }
      heading.push_back(&b);
      after_entry = false;
      continue;
    }
    after_entry = true;
    std::optional<FileFacts> file = files.facts(b.name());
    // The missing file is ruled out before its time is read; one modified exactly at `since` is
    // listed.
    if (since && (!file || file->modified < *since)) continue;
    // Two listed entries under one run put its comment lines out once, above the first.
    if (!heading_listed) {
      for (const Block* h : heading) listed.push_back({h, std::nullopt});
      heading_listed = true;
    }
    listed.push_back({&b, file});
  }
  return listed;
}

std::size_t entry_count(const std::vector<ListedBlock>& listed) {
  std::size_t n = 0;
  for (const ListedBlock& l : listed)
    if (l.block->kind == Block::Kind::Entry) ++n;
  return n;
}

std::time_t start_of_day_before(std::time_t now, int days) {
  std::tm day{};
  ::localtime_r(&now, &day);
  // mktime normalizes a day below 1: 3 March less 5 days is day -2, 26 February in a common year.
  // Counting calendar days, not seconds, keeps midnight across clock changes.
  day.tm_mday -= days;
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;  // whatever daylight saving time is in force on that day
  return std::mktime(&day);
}

std::string iso_date(std::time_t t) {
  std::tm day{};
  ::localtime_r(&t, &day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1,
                day.tm_mday);
  return text;
}

}  // namespace batch
