// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board for the editing screens: one area "Games" whose FILES.BBS holds the
// given lines, with the tags, spacing and padding given.

#include <string>
#include <vector>

#include "app/app_harness.h"

namespace testing_support {

struct EditBoard {
  std::vector<std::string> lines;
  char aligned = 'Y';
  char comment_display = 'F';
  std::vector<std::string> tags = {"---",
                                   "==",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "*** NOT USED ***",
                                   "1",
                                   "3"};

  // Writes the board into the harness's directory; the manager then starts on it.
  void write(Harness& h) const {
    make_dir(h.board / "GAMES");
    write_file(h.board / "GAMES/FILES.BBS", testing_support::crlf(lines));
    write_file(h.board / "QORMGR.TAG", testing_support::crlf(tags));
    ConfigBytes b;
    b.area_order('N').comment_display(comment_display).aligned_descriptions(aligned);
    b.board_name("Board").sysop_name("Sysop");
    b.last_active_area(1).startup_mode(1);
    b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games");
    b.write(h.board / "QORMGR.DAT");
  }
};

inline std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i)
    out.push_back("FILE" + std::to_string(i) + ".ZIP Description " + std::to_string(i));
  return out;
}

inline std::string at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// Line numbers shown in column 1 to 5 of rows 7 to 22.
inline std::vector<int> line_numbers(const screen::Screen& s) {
  std::vector<int> out;
  for (int r = 7; r <= 23; ++r) {
    std::string row = s.row_text(r);
    if (row[0] == ' ' && row[1] >= '0' && row[1] <= '9') out.push_back(std::stoi(row.substr(0, 5)));
  }
  return out;
}

}  // namespace testing_support
