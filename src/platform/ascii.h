// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case as DOS changes it in names, switches and typed words: the letters a
// to z and A to Z only; every other byte, the code page's upper half too,
// stays as it is.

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

constexpr char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

}  // namespace platform
