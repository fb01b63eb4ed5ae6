// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/listing.h"

namespace fileops {

// Turns a DOS directory listing into file names, one line at a time and without state. The filter
// runs first on the raw line; what passes loses its leading line ends and is then cut by column.
bool skipped_listing_line(const std::string& line) {
  static const char* const kMarks[] = {"Volume Serial", "Volume in",    "file(s)",
                                       "bytes free",    "Directory of", "QORMGRTM TMP"};
  if (line.empty()) return true;
  if (line.size() >= 2 && line[0] == '\r' && line[1] == '\n') return true;
  if (line[0] == '.' || line[0] == ' ') return true;
  for (const char* mark : kMarks)
    if (line.find(mark) != std::string::npos) return true;
  return false;
}

std::string without_leading_line_ends(const std::string& line) {
  std::size_t start = line.find_first_not_of("\r\n");
  return start == std::string::npos ? std::string() : line.substr(start);
}

std::string name_of_listing_line(const std::string& line) {
  if (line.empty() || line[0] == ' ') return line;
  auto space = line.find(' ');
  if (space == std::string::npos) return line.substr(0, 8) + ".";
  // "README   TXT" has its first space at index 6, so p is 7 and six characters stay; index 9
  // onwards adds "TXT", giving "README.TXT".
  std::size_t p = std::min<std::size_t>(space + 1, 9);
  std::string name = line.substr(0, p - 1) + ".";
  for (std::size_t column = 10; column <= 12 && column <= line.size(); ++column) {
    char c = line[column - 1];
    if (c == ' ') break;
    name += c;
  }
  return name;
}

}  // namespace fileops
