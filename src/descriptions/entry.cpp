// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/entry.h"

namespace descriptions {

// Classifies single lines, cuts them into name and description, and builds new ones, with no state
// between calls. The cutting functions return views into the line they are given, so it must
// outlive them. They all cut at the first space, so a TAB does not end a name here. The tag test
// is an exact, case-sensitive prefix match in slot order.
int comment_tag(std::string_view line, const TagList& tags) {
  for (std::size_t t = 0; t < tags.slots.size(); ++t) {
    const std::string& tag = tags.slots[t];
    if (tag.empty()) continue;
    if (tag.size() <= line.size() && line.compare(0, tag.size(), tag) == 0)
      return static_cast<int>(t + 1);
  }
  return 0;
}

std::string_view name_field(std::string_view line) {
  return line.substr(0, line.find(' '));
}

std::string_view description_text(std::string_view line, DescriptionFrom from) {
  auto space = line.find(' ');
  if (space == std::string_view::npos || space + 1 >= line.size()) return {};
  std::size_t start = space + 1;
  // For "A.ZIP   Text", with spaces at 5 to 7, Separator starts at 6 and keeps two spaces, RunEnd
  // starts at 8 and keeps none, RunLastSpace starts at 7 and keeps one.
  switch (from) {
    case DescriptionFrom::Separator:
      break;
    case DescriptionFrom::RunEnd:
      while (start < line.size() && line[start] == ' ') ++start;
      break;
    case DescriptionFrom::RunLastSpace:
      start = space;
      while (start + 1 < line.size() && line[start + 1] == ' ') ++start;
      break;
  }
  return start < line.size() ? line.substr(start) : std::string_view();
}

std::string_view name_and_separator(std::string_view line) {
  auto space = line.find(' ');
  return space == std::string_view::npos ? line : line.substr(0, space + 1);
}

bool typed_name_ok(std::string_view text) {
  auto dot = text.find('.');
  return dot != std::string_view::npos && dot < 9;
}

bool plain_file_name(std::string_view text) {
  if (text.empty() || text.find_first_of(" \"*+,/:;<=>?[]\\|") != std::string_view::npos)
    return false;
  // A TAB or any other control byte counts as a space does.
  for (unsigned char c : text)
    if (c < 32) return false;
  return true;
}

std::string new_entry_line(const std::string& name, int name_padding,
                           const std::string& description, bool* cut) {
  std::string line = name;
  // The test also keeps a negative padding from becoming a huge size in the cast. Padding is added
  // even without a description, so such a line ends in spaces.
  if (name_padding > 0) line += std::string(static_cast<std::size_t>(name_padding), ' ');
  if (!description.empty()) line += " " + description;
  const bool too_long = line.size() > kMaxEditedLine;
  if (too_long) line.resize(kMaxEditedLine);
  if (cut) *cut = too_long;
  return line;
}

}  // namespace descriptions
