// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/size_notice.h"

#include <sstream>

#include "screen/screen.h"

namespace screen {

std::vector<std::string> size_notice(int columns, int rows) {
  std::ostringstream text;
  text << "The QOR File Area Manager needs a terminal of at least " << kColumns << " x " << kRows
       << "; this one is " << columns << " x " << rows << ". Please make it larger.";
  std::vector<std::string> lines;
  if (columns < 1 || rows < 1) return lines;
  const auto width = static_cast<std::size_t>(columns);
  std::istringstream words(text.str());
  std::string word, line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    if (!line.empty()) line += ' ';
    line += word;
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  flush();
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace screen
