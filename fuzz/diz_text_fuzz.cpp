// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a FILE_ID.DIZ: the cleaned lines hold only printable text with
// single blanks inside, join to the one-line text, and the entry made of them
// stays within the width and the line count of an entry.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "archives/description_text.h"
#include "fileops/diz_entry.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void check_clean(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    check(c >= 0x20 && c != 0x7f);
    if (c == ' ') check(i > 0 && i + 1 < line.size() && line[i + 1] != ' ');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int padding = data[0] % 8 - 1;  // -1 to 6
  const std::string_view raw(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<std::string> lines = archives::description_lines(raw);
  for (const std::string& line : lines) check_clean(line);
  if (!lines.empty()) check(!lines.front().empty() && !lines.back().empty());
  const std::string text = archives::joined(lines);
  check(text == archives::clean_description(raw));
  check_clean(text);
  (void)archives::is_placeholder(text);

  archives::Description d(archives::Outcome::Described, text);
  d.lines = lines;
  const std::string name = "NEWFILE.ZIP";
  const std::vector<std::string> entry =
      fileops::described_entry(name, padding, d, config::DizLayout::Lines);
  check(!entry.empty() && entry.size() <= fileops::kMaxDescriptionLines);
  check(entry.front().starts_with(name));
  const std::size_t indent = name.size() + static_cast<std::size_t>(padding > 0 ? padding : 0) + 1;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    check(entry[i].size() <= 230);
    if (i > 0) check(entry[i].size() >= indent && entry[i].find_first_not_of(' ') >= indent);
  }
  if (entry.size() > 1) check(entry.back().size() > indent);
  const std::vector<std::string> one =
      fileops::described_entry(name, padding, d, config::DizLayout::Joined);
  check(one.size() == 1 && one[0].size() <= 230);
  return 0;
}
