// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen on which the fields of one record are shown and changed.

#include <string>
#include <string_view>
#include <vector>

#include "setup/board_fields.h"
#include "setup/session.h"

namespace setup {

// A choice of the screen besides the field numbers, such as "U" for marking
// an area unassigned.
struct ExtraChoice {
  char key;
  const char* text;
};

struct FieldScreen {
  std::string_view title;
  const std::vector<Field>* fields;
  std::vector<ExtraChoice> extras;
  bool colour_sample = false;  // the working settings show their colours
  // Settings of the board settings file, numbered after the record's fields.
  const std::vector<BoardField>* board_fields = nullptr;
};

// Shows the record's fields until the sysop leaves with F1 (returns 0) or
// picks one of the extra choices (returns its key).
char edit_fields(Session& s, platform::Record& record, const FieldScreen& screen);

// The centred, framed title of every setup screen, on row 3 (right after a
// screen reset), and the empty row after it.
void setup_title(screen::Console& con, std::string_view title);

// Asks for a new value below what the screen shows. Returns false when the
// sysop keeps the old one (ENTER alone, or F1); a reply of spaces only gives
// an empty value.
bool ask_new_value(screen::Console& con, std::string& value);

// The text in lines of at most `width` characters, broken at spaces (the
// spaces at a break are dropped); a word longer than a line is cut.
std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width);

// Prints the text in lines that end at word boundaries before column 80.
void print_wrapped(screen::Console& con, std::string_view text);

// Shows a refusal or other message, wrapped at word boundaries, and waits for ENTER.
void show_message(screen::Console& con, std::string_view message);

}  // namespace setup
