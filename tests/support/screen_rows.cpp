// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/screen_rows.h"

namespace testing_support {

// Searches captured screens by text from the top row down, with rows counted from 1 so that 0 is
// free to mean no match. line_showing and screen_showing both build on row_showing, which looks at
// one row at a time, so text that runs over two rows is not found.
int row_showing(const screen::Screen& s, std::string_view text) {
  for (int row = 1; row <= screen::kRows; ++row)
    if (s.row_text(row).find(text) != std::string::npos) return row;
  return 0;
}

std::string line_showing(const screen::Screen& s, std::string_view text) {
  const int row = row_showing(s, text);
  return row == 0 ? "(no row shows " + std::string(text) + ")" : s.row_trimmed(row);
}

std::vector<std::string> rows_trimmed(const screen::Screen& s, int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) rows.push_back(s.row_trimmed(row));
  return rows;
}

std::string whole_screen(const screen::Screen& s) {
  int last = screen::kRows;
  while (last > 0 && s.row_trimmed(last).empty()) --last;
  std::string text;
  for (int row = 1; row <= last; ++row) text += s.row_trimmed(row) + "\n";
  return text;
}

const screen::Screen* screen_showing(const std::vector<screen::Screen>& screens,
                                     std::string_view text) {
  // The result points into the caller's vector and is valid only while that vector keeps its
  // elements in place.
  for (const screen::Screen& s : screens)
    if (row_showing(s, text) != 0) return &s;
  return nullptr;
}

}  // namespace testing_support
