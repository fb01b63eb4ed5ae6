// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An area's descriptions file as the lists for callers read it: entries and
// comment lines, each with the continuation lines (descriptions/blocks.h)
// that follow it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/blocks.h"

namespace batch {

struct Block {
  enum class Kind { Entry, Comment };
  Kind kind;
  // Continuation lines with no entry above them: the file's header.
  bool leading = false;
  // The block's first line, then its continuation lines.
  std::span<const std::string_view> lines;

  std::string_view name() const;  // an entry's name field
};

class AreaBlocks {
 public:
  // Reads the descriptions file at host_path: a missing file reads as one
  // without lines and is not created. Throws DosError (76 for a missing
  // directory).
  void read(const std::string& host_path, const descriptions::EntryRule& rule);

  const std::vector<Block>& blocks() const { return blocks_; }
  std::size_t line_count() const { return lines_.size(); }

 private:
  std::string text_;
  std::vector<std::string_view> lines_;
  std::vector<Block> blocks_;
};

}  // namespace batch
