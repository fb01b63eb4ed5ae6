// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test-only transcriptions of the merge rules exactly as they are stated,
// pass by pass: far too slow for long lists, so the plain statement in
// fileops/merge_reference.h stands in for them there, and they check it.

#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/entry.h"
#include "descriptions/tags.h"
#include "fileops/merge_reference.h"

namespace literal {

using fileops::reference::begins_with;
using fileops::reference::Block;
using fileops::reference::greater;
using fileops::reference::key;

// Take the lines in order from the first; remove line i when another line j
// that is no comment line begins with it; after each removal start again.
inline void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags) {
  bool removed = true;
  while (removed) {
    removed = false;
    for (std::size_t i = 0; i < lines.size() && !removed; ++i) {
      if (lines[i].empty()) continue;
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j == i) continue;
        if (begins_with(lines[j], lines[i]) && descriptions::comment_tag(lines[j], tags) == 0) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
          removed = true;
          break;
        }
      }
    }
  }
}

inline void sort_by_name(std::vector<std::string>& lines) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      std::string a = key(lines[i]), b = key(lines[i + 1]);
      if (greater(a, b) || (a == b && greater(lines[i], lines[i + 1]))) {
        std::swap(lines[i], lines[i + 1]);
        exchanged = true;
      }
    }
  }
}

inline void sort_whole_lines(std::vector<std::string>& lines) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (greater(lines[i], lines[i + 1])) {
        std::swap(lines[i], lines[i + 1]);
        exchanged = true;
      }
    }
  }
}

// A directory merge on blocks (see fileops::reference::merged_blocks), its
// duplicates and its sort pass by pass with `passes`, else put plainly.
inline std::vector<std::string> merged_blocks(const std::vector<std::string>& names,
                                              const std::vector<std::string>& file, char letter,
                                              const std::vector<std::string>& traps,
                                              const descriptions::TagList& tags, bool passes) {
  namespace reference = fileops::reference;
  const config::Placement placement = config::placement_of(letter);
  if (!passes) return reference::merged_blocks(names, file, placement, traps, tags);
  std::vector<Block> listed = reference::listed_blocks(names, file, placement, traps);
  bool removed = true;
  while (removed) {
    removed = false;
    for (std::size_t i = 0; i < listed.size() && !removed; ++i) {
      const std::string text = reference::joined(listed[i]);
      for (std::size_t j = 0; j < listed.size() && !removed; ++j)
        if (j != i && begins_with(reference::joined(listed[j]), text) &&
            descriptions::comment_tag(listed[j][0], tags) == 0) {
          listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
          removed = true;
        }
    }
  }
  if (reference::sorted_by_name(placement, listed, tags)) {
    auto after = [](const Block& a, const Block& b) {
      const std::string ka = key(a[0]), kb = key(b[0]);
      return greater(ka, kb) || (ka == kb && greater(a[0], b[0]));
    };
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::size_t i = 0; i + 1 < listed.size(); ++i)
        if (after(listed[i], listed[i + 1])) std::swap(listed[i], listed[i + 1]), exchanged = true;
    }
  }
  return reference::flattened(listed);
}

}  // namespace literal
