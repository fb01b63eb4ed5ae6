// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/line_store.h"

#include <algorithm>

#include "platform/file_io.h"

namespace descriptions {

namespace {

// Copies go into blocks of this size at least, so that a block seldom holds
// few lines.
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

platform::LineEnds LineStore::append_file(const std::string& host_path) {
  const std::string_view bytes =
      files_.emplace_back(platform::read_regular_file_bytes(host_path)).text();
  const platform::LineEnds ends = platform::line_ends_of(bytes);
  const std::size_t from = lines.size();
  platform::split_lines(bytes, ends, lines);
  file_start = nullptr;
  for (std::size_t i = from; i < lines.size() && !file_start; ++i)
    if (!lines[i].empty()) file_start = lines[i].data();
  return ends;
}

void LineStore::append(LineStore&& other) {
  files_.splice(files_.end(), other.files_);
  blocks_.splice(blocks_.end(), other.blocks_);
  if (other.file_start) file_start = other.file_start;
  lines.insert(lines.end(), other.lines.begin(), other.lines.end());
  other.lines.clear();
}

std::string_view LineStore::keep(std::string_view text) {
  // The last block takes copies while it has room; it is never let grow past
  // its first size, which would move the text already in it.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    std::string& block = blocks_.emplace_back();
    block.reserve(std::max(kBlockSize, text.size()));
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block.append(text);
  return std::string_view(block).substr(at, text.size());
}

}  // namespace descriptions
