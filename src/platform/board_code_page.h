// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's code page, the one place it is looked up: the code page of the
// board's texts on the screen, in FILE_ID.DIZ and long-name descriptions,
// in the check and on the web page. QORMGR_CODEPAGE names it for one run;
// otherwise the board's own setting (code_page= in its settings file); CP437
// when neither does.

#include <string>

namespace platform {

inline constexpr const char* kDefaultCodePage = "CP437";

// The board's setting, once its settings file is read (empty: none).
void set_board_code_page(const std::string& name);

std::string board_code_page();

// Whether iconv knows the name as a code page of one byte a character.
bool is_single_byte_code_page(const std::string& name);

}  // namespace platform
