// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/key_input.h"

#include <cstring>

namespace screen {

namespace {

bool is_parameter_or_intermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x3F;
}
bool is_final(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

// A control sequence (after "ESC [") or a keypad sequence (after "ESC O"):
// parameter and intermediate bytes, then one final byte.
SequenceEnd parameters_then_final(std::string_view after, std::size_t from) {
  for (std::size_t i = from; i < after.size(); ++i) {
    auto b = static_cast<unsigned char>(after[i]);
    if (is_final(b)) return {true, i + 1};
    if (!is_parameter_or_intermediate(b)) return {true, i};
  }
  return {false, 0};
}

}  // namespace

SequenceEnd escape_sequence_end(std::string_view after) {
  if (after.empty()) return {false, 0};
  auto first = static_cast<unsigned char>(after[0]);
  if (first == '[') {
    // The Linux console's function keys: "ESC [ [" and one letter.
    if (after.size() >= 2 && after[1] == '[') {
      if (after.size() < 3) return {false, 0};
      return {true, static_cast<unsigned char>(after[2]) >= 0x20 ? 3u : 2u};
    }
    return parameters_then_final(after, 1);
  }
  if (first == 'O') return parameters_then_final(after, 1);
  // ESC and one printable character: a key held with Alt.
  if (first >= 0x20 && first < 0x7F) return {true, 1};
  return {true, 0};
}

TypedCharacters::Result TypedCharacters::add(unsigned char byte) {
  char c = static_cast<char>(byte);
  wchar_t wc = 0;
  std::size_t n = std::mbrtowc(&wc, &c, 1, &state_);
  if (n == static_cast<std::size_t>(-2)) return Result::NeedMore;
  if (n == static_cast<std::size_t>(-1)) {
    reset();
    return Result::Invalid;
  }
  character_ = wc;
  return Result::Character;
}

void TypedCharacters::reset() {
  std::memset(&state_, 0, sizeof state_);
}

}  // namespace screen
