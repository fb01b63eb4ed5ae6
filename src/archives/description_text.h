// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a FILE_ID.DIZ or DESC.SDI as a files list shows it: one line.

#include <string>
#include <string_view>

namespace archives {

// Lines split at CR and LF; control characters and ANSI escape sequences
// removed (a tab counts as a blank, and so does an escape sequence other than
// a colour change), blanks at both ends dropped, runs of
// blanks squeezed, empty lines dropped, and the lines joined with single
// spaces. Ctrl-Z ends the text, as it ends a DOS text file. Every other byte
// stays as it is (the board's code page).
std::string clean_description(std::string_view raw);

// A cleaned text that archivers and upload processors put in place of a
// description ("No ID File Found For This Archive File."): no description.
bool is_placeholder(std::string_view cleaned);

}  // namespace archives
