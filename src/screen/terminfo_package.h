// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which Debian package holds the terminfo entry of a terminal type that the
// system lacks, so that a refusal can say what to install.

#include <string_view>

namespace screen {

// "ncurses-term" for the common terminal types that package ships (the stock
// system has only those of ncurses-base), otherwise empty.
std::string_view terminfo_package(std::string_view term);

}  // namespace screen
