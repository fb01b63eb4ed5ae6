// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.TAG: the ten comment-line tags, the tag spacing and the name padding.

#include <array>
#include <string>
#include <string_view>

namespace descriptions {

inline constexpr std::string_view kTagFile = "QORMGR.TAG";

struct TagList {
  std::array<std::string, 10> slots;  // a slot whose line was missing is empty
  int spacing = 0;
  int padding = 0;
};

// Creates the file empty when missing. The two numbers are read only when all
// ten tag lines were there and the file goes on; a line without a number gives 0.
// Only the file's first 64 KiB are read; `cut`, when given, tells whether
// it went on past them.
TagList load_tags(const std::string& host_path, bool* cut = nullptr);

// Writes the ten slots as they are, then the two numbers; safely (complete or
// not at all), CR LF line ends.
void save_tags(const std::string& host_path, const TagList& tags);

}  // namespace descriptions
