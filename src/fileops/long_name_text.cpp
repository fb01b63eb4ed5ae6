// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/long_name_text.h"

#include "platform/board_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

#include "archives/description_text.h"

namespace fileops {

namespace {

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is none.
std::size_t utf8_length(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80                 ? 1
                  : c >= 0xC2 && c <= 0xDF ? 2
                  : c >= 0xE0 && c <= 0xEF ? 3
                  : c >= 0xF0 && c <= 0xF4 ? 4
                                           : 0;
  if (n == 0 || n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string long_name_text(std::string_view host_name) {
  std::string out;
  iconv_t cd = ::iconv_open((platform::board_code_page() + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = ::iconv_open("CP437//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without iconv's tables only the ASCII characters are known for sure.
    for (char c : host_name) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return archives::clean_description(out);
  }
  std::string in(host_name);
  char* in_p = in.data();
  std::size_t in_left = in.size();
  char buffer[256];
  while (in_left > 0) {
    char* out_p = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t done = ::iconv(cd, &in_p, &in_left, &out_p, &out_left);
    const int err = errno;
    out.append(buffer, static_cast<std::size_t>(out_p - buffer));
    if (done != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // A character the code page has no look-alike for, or a byte that is no
    // UTF-8: one "?" and on past it.
    std::size_t skip = utf8_length(std::string_view(in_p, in_left));
    out += '?';
    skip = skip == 0 ? 1 : skip;
    in_p += skip;
    in_left -= skip;
  }
  ::iconv_close(cd);
  return archives::clean_description(out);
}

std::string printable_host_name(std::string_view host_name) {
  std::string out(host_name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace fileops
