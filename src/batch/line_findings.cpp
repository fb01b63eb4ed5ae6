// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/line_findings.h"

#include "descriptions/blocks.h"

namespace batch {

namespace {

bool continuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// The character of the well-formed UTF-8 sequence at line[i] (a byte of
// 0x80 or more) and its length, or a length of 0 when there is none: no
// overlong forms, no surrogates, nothing past U+10FFFF.
struct Sequence {
  std::size_t length = 0;
  char32_t character = 0;
};

Sequence sequence_at(std::string_view line, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(line[i + k]); };
  const unsigned char lead = at(0);
  Sequence s;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    s = {2, static_cast<char32_t>(lead & 0x1F)};
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    s = {3, static_cast<char32_t>(lead & 0x0F)};
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    s = {4, static_cast<char32_t>(lead & 0x07)};
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (i + s.length > line.size()) return {};
  if (at(1) < low || at(1) > high) return {};
  for (std::size_t k = 1; k < s.length; ++k) {
    if (!continuation(at(k))) return {};
    s.character = s.character << 6 | (at(k) & 0x3F);
  }
  return s;
}

// Letters and punctuation of the scripts descriptions are written in. Signs
// such as "×", box drawing, arrows and pictographs are left out: files of the
// boards hold them as decoration, where they tell nothing of the text.
bool letter_or_punctuation(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00A1, 0x00A1}, {0x00AB, 0x00AB}, {0x00BB, 0x00BB},
      {0x00BF, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x024F},  // Latin
      {0x0370, 0x058F},                                      // Greek, Cyrillic, Armenian
      {0x05D0, 0x05EA}, {0x0600, 0x06FF},                    // Hebrew, Arabic
      {0x1E00, 0x1FFF},                                      // more Latin and Greek
      {0x2010, 0x2027}, {0x2030, 0x205E},                    // dashes, quotation marks, ellipsis
      {0x3000, 0x9FFF}, {0xAC00, 0xD7AF},                    // East Asian scripts
  };
  for (const auto& [first, last] : kRanges)
    if (c >= first && c <= last) return true;
  return false;
}

// In the code page, 0xB0 to 0xDF are shades, blocks and box drawing: a
// two-byte sequence of a lead byte there and a second byte from 0xB0 on may
// as well be two drawing characters side by side.
bool drawing_pair(std::string_view line, std::size_t i, std::size_t length) {
  return length == 2 && static_cast<unsigned char>(line[i + 1]) >= 0xB0;
}

}  // namespace

bool holds_utf8_text(std::string_view line) {
  bool text = false;
  for (std::size_t i = 0; i < line.size();) {
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    const Sequence s = sequence_at(line, i);
    if (s.length == 0) return false;
    if (!drawing_pair(line, i, s.length) && letter_or_punctuation(s.character)) text = true;
    i += s.length;
  }
  return text;
}

std::optional<std::pair<std::size_t, std::size_t>> leading_block(
    const std::vector<std::string_view>& lines, const descriptions::EntryRule& rule) {
  std::optional<std::pair<std::size_t, std::size_t>> block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if (!descriptions::continues_entry(line, rule)) break;
    if (!block) block.emplace(i + 1, i + 1);
    block->second = i + 1;
  }
  return block;
}

}  // namespace batch
