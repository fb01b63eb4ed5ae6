// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of keyboard input that do not depend on the terminal library:
// where an escape sequence ends, and typed characters in the locale's encoding.

#include <cwchar>
#include <string_view>

namespace screen {

// Where the sequence begun by an ESC ends, given the bytes that followed it.
// `length` counts the bytes after the ESC that belong to the sequence; a
// sequence may end before the last byte given (a control byte ends it).
struct SequenceEnd {
  bool complete = false;
  std::size_t length = 0;
};
SequenceEnd escape_sequence_end(std::string_view after_escape);

// Assembles typed bytes into characters of the locale in force (LC_CTYPE).
class TypedCharacters {
 public:
  enum class Result { Character, NeedMore, Invalid };

  Result add(unsigned char byte);
  // The character once add() returned Character.
  wchar_t character() const { return character_; }
  // Forgets a character begun but not finished.
  void reset();

 private:
  std::mbstate_t state_{};
  wchar_t character_ = 0;
};

// A byte that can only continue a UTF-8 character.
inline bool is_utf8_continuation(int byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace screen
