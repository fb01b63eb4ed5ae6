// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/tags.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/text_file.h"
#include "platform/text_number.h"

namespace descriptions {

namespace {

// Loads and saves the tag file, whose line order is its only structure: the tag slots first, then
// spacing, then padding. Both numbers are clamped to the 16-bit signed range before narrowing, so
// 70000 is read as 32767.
int short_number(const std::string& line) {
  long long v = platform::leading_whole_number(line);
  return static_cast<int>(std::clamp<long long>(v, -32768, 32767));
}

}  // namespace

TagList load_tags(const std::string& host_path, bool* cut) {
  platform::create_if_missing(host_path);
  TagList tags;
  platform::LineReader reader(host_path, false, platform::kSmallFileBytes);
  if (cut) *cut = reader.cut();
  std::string line;
  std::size_t read = 0;
  while (read < tags.slots.size() && reader.next(line)) tags.slots[read++] = line;
  // The loop above tests the slot count before it reads, so the line after the last tag is still
  // unread here.
  if (read == tags.slots.size() && reader.next(line)) {
    tags.spacing = short_number(line);
    if (reader.next(line)) tags.padding = short_number(line);
  }
  return tags;
}

void save_tags(const std::string& host_path, const TagList& tags) {
  platform::SafeFileWriter file(host_path);
  // Empty slots are written as well; skipping one would shift the numbers into the tags.
  for (const std::string& slot : tags.slots) file.write_line(slot);
  file.write_line(std::to_string(tags.spacing));
  file.write_line(std::to_string(tags.padding));
  file.commit();
}

}  // namespace descriptions
