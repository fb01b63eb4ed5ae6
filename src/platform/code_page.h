// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-byte code page that iconv knows (the board's: see
// platform/board_code_page.h) to Unicode and back. Control bytes
// are shown as their CP437 glyphs, so nothing from a file reaches the terminal raw.

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

// Appends the character's UTF-8 bytes.
void append_utf8(std::string& out, char32_t c);

class CodePage {
 public:
  // Throws std::runtime_error when iconv does not know the code page.
  explicit CodePage(const std::string& name = "CP437");
  // The board's code page.
  static CodePage of_board();

  char32_t to_unicode(unsigned char byte) const { return to_unicode_[byte]; }
  // The byte a typed character stands for, or nothing when it has none.
  std::optional<unsigned char> from_unicode(char32_t c) const;
  // UTF-8 text of a byte string, for output outside the screen (the kept screen).
  std::string to_utf8(const std::string& bytes) const;

 private:
  std::array<char32_t, 256> to_unicode_{};
  std::unordered_map<char32_t, unsigned char> from_unicode_;
};

}  // namespace platform
