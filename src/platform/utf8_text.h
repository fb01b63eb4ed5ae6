// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 text from outside the board (host file names, a FILE_ID.DIZ written
// on a modern system) written in one of the board's single-byte code pages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The length of the UTF-8 character that starts at text[i], or 0 when the
// bytes there are none (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t utf8_length(std::string_view text, std::size_t i);

// True for well-formed UTF-8 that holds at least one byte that is not ASCII.
bool is_utf8_beyond_ascii(std::string_view text);

// The text in the code page: each character as the code page writes it, or
// its nearest stand-in ("EUR" for the euro sign), and "?" for one it has no
// stand-in for and for each sequence that is no UTF-8. Nothing when iconv
// does not know the code page.
std::optional<std::string> utf8_in_code_page(std::string_view text, const std::string& code_page);

}  // namespace platform
