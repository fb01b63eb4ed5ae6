// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a FILE_ID.DIZ or DESC.SDI as a files list shows it: its lines
// cleaned, or all of them joined into one.

#include <string>
#include <string_view>
#include <vector>

#include "archives/code_page_text.h"

namespace archives {

// The text's lines, split at CR and LF, each cleaned: control characters,
// ANSI escape sequences and the colour codes of board software ("|07",
// "@X1F") removed, a tab or NUL counting as a blank, and so does an escape
// sequence other than a colour change; blanks at both ends dropped and runs
// of blanks squeezed. A lone ESC goes alone. Empty lines before the first
// text and after the last are dropped; those between stay, as empty strings.
// Ctrl-Z ends the text, as it ends a DOS text file. UTF-8 text is put into
// the code page; every other byte stays as it is (the board's code page).
std::vector<std::string> description_lines(std::string_view raw,
                                           const std::string& code_page = "CP437");

// The same lines in their shape, for a description laid out line by line:
// the blanks inside a line kept as they are (a TAB as spaces to the next
// multiple of 8 columns, an escape sequence that moves the cursor as one
// blank), and each line's indent beyond the smallest indent of the lines;
// blanks at the lines' ends dropped.
std::vector<std::string> shaped_description_lines(std::string_view raw,
                                                  const std::string& code_page = "CP437");

// The lines that are not empty, joined with single spaces.
std::string joined(const std::vector<std::string>& lines);

// description_lines joined into one line.
std::string clean_description(std::string_view raw, const std::string& code_page = "CP437");

// A cleaned text that archivers and upload processors put in place of a
// description ("No ID File Found For This Archive File.", "<none>", "N/A"),
// in any case and with or without punctuation: no description.
bool is_placeholder(std::string_view cleaned);

}  // namespace archives
