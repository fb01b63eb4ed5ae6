// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of line starts to test many lines against: each distinct start is
// compared once, and only when the line's first byte can begin one. With the
// comment-line tags it answers as comment_tag() != 0 does.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/tags.h"

namespace descriptions {

class LineStarts {
 public:
  LineStarts() = default;

  // An empty start matches nothing and is left out.
  void add(const std::string& start) {
    if (start.empty()) return;
    for (const std::string& s : starts_)
      if (s == start) return;
    starts_.push_back(start);
    first_[static_cast<unsigned char>(start.front())] = true;
  }

  bool begins(std::string_view line) const {
    if (line.empty() || !first_[static_cast<unsigned char>(line.front())]) return false;
    for (const std::string& s : starts_)
      if (line.size() >= s.size() && line.compare(0, s.size(), s) == 0) return true;
    return false;
  }

 private:
  std::vector<std::string> starts_;
  std::array<bool, 256> first_{};
};

// The tags of every slot, "*** NOT USED ***" included, as comment_tag() takes them.
inline LineStarts comment_tags(const TagList& tags) {
  LineStarts starts;
  for (const std::string& tag : tags.slots) starts.add(tag);
  return starts;
}

}  // namespace descriptions
