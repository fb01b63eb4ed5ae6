// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/size_notice.h"

#include <cctype>
#include <optional>

#include "screen/screen.h"

namespace screen {

namespace {

// Joins the parts of a size ("80 x 24") so that they stay on one line where
// the width allows.
constexpr char kGlue = '\x1f';

std::string size_text(int columns, int rows) {
  return std::to_string(columns) + kGlue + 'x' + kGlue + std::to_string(rows);
}

bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Cuts a word wider than the line into pieces of at most `width`, never
// between two digits; nothing when a number is wider than the line.
std::optional<std::vector<std::string>> cut_word(const std::string& word, std::size_t width) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (word.size() - from > width) {
    std::size_t cut = from + width;
    while (cut > from && is_digit(word[cut - 1]) && is_digit(word[cut])) --cut;
    if (cut == from) return std::nullopt;
    pieces.push_back(word.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(word.substr(from));
  return pieces;
}

// The text in lines of at most `width`: words are kept whole where they fit,
// glued parts together where they fit.
std::optional<std::vector<std::string>> lay_out(const std::string& text, std::size_t width) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string unit = text.substr(start, end - start);
    start = end + 1;
    if (unit.empty()) continue;
    if (unit.size() <= width) {
      for (char& c : unit)
        if (c == kGlue) c = ' ';
      words.push_back(unit);
      continue;
    }
    std::size_t part_start = 0;
    while (part_start <= unit.size()) {
      std::size_t part_end = unit.find(kGlue, part_start);
      if (part_end == std::string::npos) part_end = unit.size();
      words.push_back(unit.substr(part_start, part_end - part_start));
      part_start = part_end + 1;
    }
  }
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    auto pieces = cut_word(word, width);
    if (!pieces) return std::nullopt;
    for (std::size_t i = 0; i + 1 < pieces->size(); ++i) lines.push_back((*pieces)[i]);
    line = pieces->back();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> size_notice(int columns, int rows) {
  if (columns < 1 || rows < 1) return {};
  const std::string needed = size_text(kColumns, kOutputRows);
  const std::string present = size_text(columns, rows);
  // From the full text down to the sizes alone, the first that fits.
  const std::string texts[] = {
      "The QOR File Area Manager needs a terminal of at least " + needed + "; this one is " +
          present + ". Please make it larger, or press F1 to end.",
      "Needs at least " + needed + "; this is " + present + ". F1 ends.",
      "Needs " + needed + ". F1 ends.",
      needed,
  };
  for (const std::string& text : texts) {
    auto lines = lay_out(text, static_cast<std::size_t>(columns));
    if (lines && lines->size() <= static_cast<std::size_t>(rows)) return *lines;
  }
  return {};
}

}  // namespace screen
