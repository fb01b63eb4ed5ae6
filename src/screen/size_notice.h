// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a terminal too small for the screen shows instead.

#include <string>
#include <vector>

namespace screen {

// The notice for a terminal of `columns` x `rows`, in lines that fit its
// width and no more lines than it has rows: a shorter text where the full one
// does not fit. Words are not split unless one is wider than the terminal, and
// numbers never; a terminal too narrow for a number gets no lines.
std::vector<std::string> size_notice(int columns, int rows);

}  // namespace screen
