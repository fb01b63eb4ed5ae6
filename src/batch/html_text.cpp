// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/html_text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace batch {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

bool has_byte_below(std::uint64_t w, unsigned n) {
  return ((w - kOnes * n) & ~w & kHighs) != 0;
}
bool has_byte(std::uint64_t w, unsigned char c) {
  return has_byte_below(w ^ (kOnes * c), 1);
}

// Whether the eight bytes are all printable ASCII other than & < > " '.
bool all_plain_ascii(std::uint64_t w) {
  const bool above = (((w + kOnes) | w) & kHighs) != 0;  // a byte of 0x7F or more
  return !above && !has_byte_below(w, 0x20) && !has_byte(w, '&') && !has_byte(w, '<') &&
         !has_byte(w, '>') && !has_byte(w, '"') && !has_byte(w, '\'');
}

// How many of the n bytes from p, from the start, are plain ASCII as above,
// sixteen at a time where the processor can compare that many at once.
std::size_t plain_ascii_run(const char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
  const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'),
                quot = _mm_set1_epi8('"'), apos = _mm_set1_epi8('\'');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed, so that bytes of 0x80 and more count as below a space.
    __m128i odd = _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del));
    odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)));
    odd = _mm_or_si128(odd, _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, quot)));
    odd = _mm_or_si128(odd, _mm_cmpeq_epi8(v, apos));
    if (const int mask = _mm_movemask_epi8(odd))
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  std::uint64_t w;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&w, p + i, 8);
    if (!all_plain_ascii(w)) return i;
  }
  return i;
}

}  // namespace

HtmlText::HtmlText(const platform::CodePage& code_page) {
  for (int b = 0; b < 256; ++b) {
    std::string& s = of_byte_[b];
    switch (b) {
      case '&':
        s = "&amp;";
        break;
      case '<':
        s = "&lt;";
        break;
      case '>':
        s = "&gt;";
        break;
      case '"':
        s = "&quot;";
        break;
      case '\'':
        s = "&#39;";
        break;
      case '\t':
        s = " ";
        break;
      default: {
        char32_t c = code_page.to_unicode(static_cast<unsigned char>(b));
        // No character of a code page may come out as a control character
        // or a non-character, which a page must not hold.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xFDD0 && c <= 0xFDEF) ||
            (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF)
          c = U'\uFFFD';
        platform::append_utf8(s, c);
        plain_[b] = s.size() == 1 && s[0] == static_cast<char>(b);
      }
    }
  }
  ascii_plain_ = true;
  for (int b = 0x20; b < 0x7F; ++b)
    if (!plain_[b] &&
        std::string_view("&<>\"'").find(static_cast<char>(b)) == std::string_view::npos)
      ascii_plain_ = false;
}

void HtmlText::append(std::string_view text, std::string& out) const {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0, i = 0;
  while (i < n) {
    // Descriptions are nearly all plain ASCII: eight bytes are passed at a
    // time, the last ones of a text of eight or more in one word that ends
    // with it.
    if (ascii_plain_) {
      std::uint64_t w;
      i += plain_ascii_run(p + i, n - i);
      if (i < n && i + 8 > n && n >= 8) {
        std::memcpy(&w, p + n - 8, 8);
        if (all_plain_ascii(w)) i = n;
      }
    }
    while (i < n && plain_[static_cast<unsigned char>(p[i])]) ++i;
    out.append(p + start, i - start);
    if (i == n) break;
    out += of_byte_[static_cast<unsigned char>(p[i])];
    start = ++i;
  }
}

std::string HtmlText::operator()(std::string_view text) const {
  std::string out;
  append(text, out);
  return out;
}

}  // namespace batch
