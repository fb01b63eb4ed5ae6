// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/screen_rows.h"

namespace testing_support {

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

}  // namespace testing_support
