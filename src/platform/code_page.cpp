// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include "platform/board_code_page.h"

#include <iconv.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

// CP437 glyphs of the control bytes 0 to 31, and of 127.
constexpr char32_t kControlGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kDeleteGlyph = U'\u2302';

}  // namespace

// The leading byte carries the high bits and each further byte six more: U+263A becomes E2 98 BA.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Asks iconv for each of the 256 bytes once, so later lookups need no iconv. The glyphs of the
// control bytes must be in place before the reverse table is built from the result.
CodePage::CodePage(const std::string& name) {
  iconv_t cd = ::iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("unknown code page " + name);
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* in_p = &in;
    char* out_p = reinterpret_cast<char*>(out);
    std::size_t in_left = 1, out_left = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Stays for a byte that iconv refuses or that does not give exactly one character of four
    // bytes.
    char32_t u = U'?';
    if (::iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1) &&
        out_left == sizeof out - 4) {
      // Put together byte by byte from the little-endian output, so the byte order of the machine
      // does not matter.
      u = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    }
    to_unicode_[b] = u;
  }
  ::iconv_close(cd);
  for (int b = 0; b < 32; ++b) to_unicode_[b] = kControlGlyphs[b];
  to_unicode_[127] = kDeleteGlyph;
  // Bytes 0 to 31 and 127 are left out, so a typed glyph such as U+263A never turns into a control
  // byte. emplace keeps the first entry, so of several bytes with one character the lowest wins;
  // in an ASCII-based page "?" thus stays 63 whatever unused bytes above it also map to "?".
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    from_unicode_.emplace(to_unicode_[b], static_cast<unsigned char>(b));
  }
}

// Looks the setting up and builds the tables anew at each call; throws as the constructor does
// when iconv does not know the name.
CodePage CodePage::of_board() {
  return CodePage(platform::board_code_page());
}

std::optional<unsigned char> CodePage::from_unicode(char32_t c) const {
  if (auto it = from_unicode_.find(c); it != from_unicode_.end()) return it->second;
  return std::nullopt;
}

std::string CodePage::to_utf8(const std::string& bytes) const {
  std::string out;
  // Line ends are control bytes too: byte 10 comes out as U+25D9, not as a new line.
  for (unsigned char b : bytes) append_utf8(out, to_unicode_[b]);
  return out;
}

}  // namespace platform
