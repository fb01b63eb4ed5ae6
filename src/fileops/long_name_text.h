// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long host name as the board's texts hold it: host names are UTF-8, the
// board's texts single bytes of its code page.

#include <string>
#include <string_view>

namespace fileops {

// The name in the board's code page (platform/board_code_page.h), a character it lacks as its
// nearest look-alike or "?", a byte that is no UTF-8 as "?"; control characters and colour codes
// cleaned out as from a FILE_ID.DIZ.
std::string long_name_text(std::string_view host_name);

// The name for a line of plain output (stdout): bytes as they are, each
// control character as "?", so that one name stays one line.
std::string printable_host_name(std::string_view host_name);

}  // namespace fileops
