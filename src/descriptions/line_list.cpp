// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/line_list.h"

#include <algorithm>

#include "descriptions/blocks.h"

namespace descriptions {

// Edits the list by positions counted from 1 and finds the blocks that entries and their
// continuation lines form. The block functions work out continuation_marks afresh from the lines
// and `rule` on each call, so marks held across an edit are out of date. None of the functions
// here sets `modified`.
bool LineList::append(std::string line) {
  if (!can_add()) return false;
  lines_.push_back(std::move(line));
  return true;
}

void LineList::move_to_end(int p) {
  move_to_position(p, count());
}

void LineList::move_to_position(int p, int q) {
  if (p < 1 || q < 1 || p > count() || q > count() || p == q) return;
  // Rotating only the range between the two places shifts the lines there by one: in A B C D, 1 to
  // 3 gives B C A D, and 3 to 1 gives C A B D.
  auto from = lines_.begin() + (p - 1);
  auto to = lines_.begin() + (q - 1);
  if (p < q)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

std::vector<bool> LineList::continuation_marks() const {
  std::vector<bool> marks(lines_.size(), false);
  bool leading = true;  // no entry above yet
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (line.empty()) continue;
    if (!continues_entry(line, rule))
      leading = false;
    else
      marks[i] = !leading || column_two_name(line, rule).empty();
  }
  return marks;
}

int LineList::block_size(int p) const {
  if (p < 1 || p > count()) return 0;
  const std::vector<bool> marks = continuation_marks();
  const std::size_t first = static_cast<std::size_t>(p - 1);
  if (marks[first]) return 1;
  // The end advances only on a marked line, so empty lines count only when a continuation follows
  // them: entry, empty, continuation, empty, entry gives 3.
  std::size_t end = first + 1;
  for (std::size_t k = end; k < lines_.size(); ++k) {
    if (marks[k])
      end = k + 1;
    else if (!lines_[k].empty())
      break;
  }
  return static_cast<int>(end - first);
}

int LineList::block_start(int p) const {
  if (p < 1 || p > count()) return p;
  const std::vector<bool> marks = continuation_marks();
  if (!marks[static_cast<std::size_t>(p - 1)]) return p;
  for (int k = p - 1; k >= 1; --k) {
    if (lines_[k - 1].empty() || marks[static_cast<std::size_t>(k - 1)]) continue;
    return k + block_size(k) > p ? k : 0;
  }
  return 0;
}

void LineList::remove_lines(int p, int n) {
  if (p < 1 || n < 1 || p + n - 1 > count()) return;
  lines_.erase(lines_.begin() + (p - 1), lines_.begin() + (p - 1 + n));
}

int LineList::move_lines_to_end(int p, int n) {
  if (p < 1 || n < 1 || p + n - 1 > count()) return p;
  std::rotate(lines_.begin() + (p - 1), lines_.begin() + (p - 1 + n), lines_.end());
  return count() - n + 1;
}

int LineList::move_lines_to_position(int p, int n, int q) {
  if (p < 1 || n < 1 || p + n - 1 > count() || q < 1) return p;
  std::vector<std::string> moved(std::make_move_iterator(lines_.begin() + (p - 1)),
                                 std::make_move_iterator(lines_.begin() + (p - 1 + n)));
  lines_.erase(lines_.begin() + (p - 1), lines_.begin() + (p - 1 + n));
  // q counts in the list as it is after the erase, and one past the end means last. With A B C D
  // E, p=1, n=2 and q=2 give C A B D E.
  std::size_t at = std::min(static_cast<std::size_t>(q - 1), lines_.size());
  // A line that continues the block above it is no place to begin another.
  const std::vector<bool> marks = continuation_marks();
  // Lines that themselves begin with a continuation may land inside a block, so they are not
  // pushed past its end.
  const bool moved_continues = continues_entry(moved.front(), rule);
  while (at > 0 && at < lines_.size() && marks[at] && !moved_continues) ++at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
  return static_cast<int>(at) + 1;
}

}  // namespace descriptions
