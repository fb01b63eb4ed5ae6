// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/code_page_text.h"

#include <optional>

#include "platform/utf8_text.h"

namespace archives {

namespace {

// Converts UTF-8 text to a code page through iconv and hands any other text back unchanged. The
// whole text is judged first, and one malformed sequence is enough to leave all of it alone. That
// check also lets the conversion use utf8_length as a step width, as it cannot be 0 there.
// Converters are kept per code page and shared between calls, so each conversion begins with a
// reset.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

std::string in_code_page(std::string_view text, const std::string& code_page) {
  if (!platform::is_utf8_beyond_ascii(text)) return std::string(text);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (std::optional<std::string> written = platform::utf8_in_code_page(text, code_page))
    return *written;
  // A code page iconv does not know: plain ASCII passes, the rest has no stand-in.
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += platform::utf8_length(text, i))
    out += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
  return out;
}

}  // namespace archives
