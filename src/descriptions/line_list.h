// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The active area's descriptions file in memory: lines at positions 1 to the
// line count. Lines past the 500 that can be edited are kept aside unchanged
// and written back after the list.

#include <string>
#include <vector>

#include "descriptions/blocks.h"
#include "platform/text_file.h"

namespace descriptions {

inline constexpr int kReadCapacity = 500;
// Lines added after the read (comment lines, hand entries, moved-in and
// merged files) may grow the list up to this many lines.
inline constexpr int kMaxLines = 32000;

class LineList {
 public:
  int count() const { return static_cast<int>(lines_.size()); }
  bool empty() const { return lines_.empty(); }
  // Positions count from 1.
  const std::string& at(int position) const {
    return lines_.at(static_cast<std::size_t>(position - 1));
  }
  void set(int position, std::string line) {
    lines_.at(static_cast<std::size_t>(position - 1)) = std::move(line);
  }

  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string>& lines() { return lines_; }
  // Lines of the file beyond the ones read into the list, kept as they are.
  const std::vector<std::string>& kept() const { return kept_; }
  std::vector<std::string>& kept() { return kept_; }

  // False, and nothing changes, when the list is full.
  bool append(std::string line);
  bool can_add(int n = 1) const { return count() + n <= kMaxLines; }
  void clear() {
    lines_.clear(), kept_.clear(), line_ends = platform::LineEnds::CrLf;
    identity = platform::FileIdentity{};
  }
  // Takes the line at p out; the lines after it move up.
  void remove(int p) { lines_.erase(lines_.begin() + (p - 1)); }

  // Takes the line at p out and puts it last.
  void move_to_end(int p);
  // Takes the line at p out and puts it at q; the lines between shift by one.
  void move_to_position(int p, int q);

  // The block of the line at p: how many lines it has (see blocks.h). In
  // the file's leading block, an indented line that names a file of the
  // area begins a block of its own.
  int block_size(int p) const;
  // The first line of the block that the line at p is in: p itself unless it
  // continues a line above it; 0 when it continues none (the lines above a
  // file's first entry).
  int block_start(int p) const;
  // Takes the n lines from p out; the lines after them move up.
  void remove_lines(int p, int n);
  // Takes the n lines from p out and puts them last; returns where the first now is.
  int move_lines_to_end(int p, int n);
  // Takes the n lines from p out and puts them where line q stands once they
  // are out, or after the block that line q continues, so that no block is
  // split; returns where the first now is.
  int move_lines_to_position(int p, int n, int q);

  // Whether each line continues the block above it, by `rule`.
  std::vector<bool> continuation_marks() const;

  bool modified = false;
  // What tells the entries of the list's area from the lines that continue them.
  EntryRule rule;
  // The line ends of the file the lines came from, and so of every write of it.
  platform::LineEnds line_ends = platform::LineEnds::CrLf;
  // The file as it was read (or last written): a write of the list replaces
  // only that file, never one another program has written since.
  platform::FileIdentity identity;

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> kept_;
};

}  // namespace descriptions
