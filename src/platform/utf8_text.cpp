// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/utf8_text.h"

#include <iconv.h>

#include <cerrno>
#include <map>

namespace platform {

namespace {

// Checks UTF-8 text and rewrites it in a single-byte code page through iconv. The two checking
// functions share one strict decoder and keep no state, while the conversion takes its converter
// from a table that lives for the whole run. Text need not be checked before it is converted:
// where iconv refuses a sequence, a question mark is written, the sequence is stepped over and the
// rest still goes through.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter per code page for the whole run.
class Converters {
 public:
  ~Converters() {
    for (auto& [name, cd] : open_)
      if (cd != kNoConverter) ::iconv_close(cd);
  }
  iconv_t get(const std::string& code_page) {
    auto it = open_.find(code_page);
    // A failed open is stored too, so an unknown code page is tried once and then refused from the
    // table.
    if (it == open_.end())
      it =
          open_.emplace(code_page, ::iconv_open((code_page + "//TRANSLIT").c_str(), "UTF-8")).first;
    return it->second;
  }

 private:
  std::map<std::string, iconv_t> open_;
};

// How far to step past a sequence iconv refused: the character its first
// byte announces when the bytes after it continue it, else the one byte.
std::size_t refused_length(std::string_view s) {
  const auto first = static_cast<unsigned char>(s[0]);
  const std::size_t n = first < 0x80                     ? 1
                        : first >= 0xC2 && first <= 0xDF ? 2
                        : first >= 0xE0 && first <= 0xEF ? 3
                        : first >= 0xF0 && first <= 0xF4 ? 4
                                                         : 0;
  if (n == 0 || n > s.size()) return 1;
  // ED A0 80, an encoded surrogate, passes and is skipped whole for one "?"; E2 28 A1 stops at 28
  // and skips one byte, so the 28 is still converted.
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

// The caller must keep i below text.size(), as the first byte is read before any length check.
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
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
  const bool surrogate = c >= 0xd800 && c <= 0xdfff;
  if (overlong || surrogate || c > 0x10ffff) return 0;
  return n;
}

bool is_utf8_beyond_ascii(std::string_view text) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_length(text, i);
    // A later bad byte must still turn the answer to false, so the walk never stops at the first
    // non-ASCII character.
    if (n == 0) return false;
    beyond = beyond || n > 1;
    i += n;
  }
  return beyond;
}

std::optional<std::string> utf8_in_code_page(std::string_view text, const std::string& code_page) {
  static Converters converters;
  iconv_t cd = converters.get(code_page);
  if (cd == kNoConverter) return std::nullopt;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* o = buffer;
    std::size_t o_left = sizeof buffer;
    const std::size_t r = ::iconv(cd, &in, &in_left, &o, &o_left);
    const int err = errno;
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    // E2BIG only means the buffer is full: its bytes are already in `out`, and iconv has moved
    // `in` to where the next round resumes.
    if (r != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // A character even transliteration cannot write, or bytes that are no
    // UTF-8: one "?" and on past them.
    const std::size_t n = refused_length(std::string_view(in, in_left));
    out += '?';
    in += n;
    in_left -= n;
  }
  return out;
}

}  // namespace platform
