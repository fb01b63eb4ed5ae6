// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long list of lines held compactly, as a merge builds it: each line is a
// view into text the store owns, a file's bytes kept whole as they were read
// and other lines copied into blocks. Lines are removed and reordered by
// their views alone, and a view stays valid for as long as the store lives,
// moves included.

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/text_file.h"

namespace descriptions {

class LineStore {
 public:
  std::vector<std::string_view> lines;

  // Appends every line of the file by the text file rules, its line ends
  // taken from the file itself, and returns those line ends. Throws DosError.
  platform::LineEnds append_file(const std::string& host_path);
  // Appends a copy of `text` as a line.
  void append(std::string_view text) { lines.push_back(keep(text)); }
  // Appends the other store's lines after these; its text becomes this
  // store's, and views into it stay valid (its file_start too).
  void append(LineStore&& other);
  // A copy of `text` that lives as long as the store.
  std::string_view keep(std::string_view text);

  std::vector<std::string> strings() const { return {lines.begin(), lines.end()}; }

  // Where the text of the first line that is not empty of the file appended
  // last begins (null before a file is appended, or for a file of empty
  // lines): a merge tells by it the lines above the file's first entry.
  const char* file_start = nullptr;

 private:
  // Lists, so that no block ever moves: views point into them.
  std::list<platform::FileBytes> files_;
  std::list<std::string> blocks_;
};

}  // namespace descriptions
