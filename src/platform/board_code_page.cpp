// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

std::string& board_setting() {
  static std::string name;
  return name;
}

}  // namespace

void set_board_code_page(const std::string& name) {
  board_setting() = name;
}

std::string board_code_page() {
  if (const char* name = std::getenv("QORMGR_CODEPAGE"); name && *name) return name;
  return board_setting().empty() ? kDefaultCodePage : board_setting();
}

bool is_single_byte_code_page(const std::string& name) {
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Each byte alone is a whole character, or no character at all (a byte
  // the code page leaves unused); a byte that begins a longer one is not.
  bool single = true;
  for (int b = 0x20; b < 0x100 && single; ++b) {
    char in = static_cast<char>(b);
    char out[8];
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) &&
        errno == EINVAL)
      single = false;
  }
  ::iconv_close(cd);
  return single;
}

}  // namespace platform
