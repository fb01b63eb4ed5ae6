// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/code_page_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <map>

namespace archives {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// The length of the UTF-8 character that starts at text[i], or 0 when the
// bytes there are not one.
std::size_t utf8_length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t n;
  char32_t c;
  if (b < 0x80) return 1;
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2, c = b & 0x1f;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3, c = b & 0x0f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4, c = b & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
  const bool surrogate = c >= 0xd800 && c <= 0xdfff;
  if (overlong || surrogate || c > 0x10ffff) return 0;
  return n;
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter per code page for the whole run.
class Converters {
 public:
  ~Converters() {
    for (auto& [name, cd] : open_)
      if (cd != kNoConverter) iconv_close(cd);
  }
  iconv_t get(const std::string& code_page) {
    auto it = open_.find(code_page);
    if (it == open_.end())
      it = open_.emplace(code_page, iconv_open((code_page + "//TRANSLIT").c_str(), "UTF-8")).first;
    return it->second;
  }

 private:
  std::map<std::string, iconv_t> open_;
};

iconv_t converter(const std::string& code_page) {
  static Converters converters;
  return converters.get(code_page);
}

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) that holds at least one byte that is not ASCII.
bool is_utf8_beyond_ascii(std::string_view text) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_length(text, i);
    if (n == 0) return false;
    beyond = beyond || n > 1;
    i += n;
  }
  return beyond;
}

}  // namespace

std::string in_code_page(std::string_view text, const std::string& code_page) {
  if (!is_utf8_beyond_ascii(text)) return std::string(text);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  iconv_t cd = converter(code_page);
  std::string out;
  if (cd == kNoConverter) {
    // A code page iconv does not know: plain ASCII passes, the rest has no stand-in.
    for (std::size_t i = 0; i < text.size(); i += utf8_length(text, i))
      out += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
    return out;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* o = buffer;
    std::size_t o_left = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A character that even transliteration cannot write: its stand-in is "?".
    const std::size_t n = utf8_length(std::string_view(in, in_left), 0);
    out += '?';
    in += n;
    in_left -= n;
  }
  return out;
}

}  // namespace archives
