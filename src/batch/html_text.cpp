#include "batch/html_text.h"

namespace batch {

namespace {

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

}  // namespace

HtmlText::HtmlText(const screen::CodePage& code_page) {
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
        append_utf8(s, c);
        plain_[b] = s.size() == 1 && s[0] == static_cast<char>(b);
      }
    }
  }
}

void HtmlText::append(std::string_view text, std::string& out) const {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && plain_[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) break;
    out += of_byte_[static_cast<unsigned char>(text[run])];
    i = run + 1;
  }
}

std::string HtmlText::operator()(std::string_view text) const {
  std::string out;
  append(text, out);
  return out;
}

}  // namespace batch
