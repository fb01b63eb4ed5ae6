// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/line_list.h"

#include <algorithm>

namespace descriptions {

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
  auto from = lines_.begin() + (p - 1);
  auto to = lines_.begin() + (q - 1);
  if (p < q)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

}  // namespace descriptions
