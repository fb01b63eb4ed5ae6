// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from outside the board (a FILE_ID.DIZ written on a modern system) in
// the board's own single-byte code page.

#include <string>
#include <string_view>

namespace archives {

// The text in the code page when it is UTF-8 beyond ASCII: each character as
// the code page writes it, or its nearest stand-in ("EUR" for the euro sign),
// or "?" when it has none. Any other text comes back as it is: it already is
// in the board's code page. A byte order mark at the start is dropped.
std::string in_code_page(std::string_view text, const std::string& code_page);

}  // namespace archives
