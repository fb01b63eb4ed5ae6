// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entries of several lines. A line that begins with a space or a TAB
// continues the entry (or comment line) above it: the two, with every such
// line that follows, are one block, and whatever deletes, moves or places an
// entry does so with its block. A continuation line taken on its own is a
// block of one line.

#include <cstddef>
#include <string_view>
#include <vector>

namespace descriptions {

inline bool continues_entry(std::string_view line) {
  return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// How many lines the block that begins at index `first` has: the line and
// the continuation lines under it, with the empty lines between them (not
// the empty lines after the last). A continuation line's block is itself.
template <class Lines>
std::size_t block_size_at(const Lines& lines, std::size_t first) {
  if (first >= lines.size()) return 0;
  if (continues_entry(lines[first])) return 1;
  std::size_t end = first + 1;
  for (std::size_t k = end; k < lines.size(); ++k) {
    if (continues_entry(lines[k]))
      end = k + 1;
    else if (!std::string_view(lines[k]).empty())
      break;
  }
  return end - first;
}

}  // namespace descriptions
