// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Upper case as DOS gives it to names, switches and typed words: the letters
// a to z only; every other byte, the code page's upper half too, stays.

#include <string>
#include <string_view>

namespace platform {

constexpr char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper_ascii(c);
  return out;
}

}  // namespace platform
