// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling comment lines from file entries, and splitting an entry into its
// name field and its description.

#include <string>
#include <string_view>

#include "descriptions/tags.h"

namespace descriptions {

// 1 to 10 for the first tag the line begins with, 0 for a file entry. An
// empty tag slot matches nothing.
int comment_tag(std::string_view line, const TagList& tags);

// The characters before the first space; the whole line when it has none.
std::string_view name_field(std::string_view line);

// The text after the separator: the first space, or with aligned descriptions
// the whole run of spaces that begins there. Empty when there is none.
std::string_view description_text(std::string_view line, bool aligned);

// A "." at position 1 to 9.
bool typed_name_ok(std::string_view text);

// Not empty and none of: space " * + , / : ; < = > ? [ ] \ | nor a byte below 32
bool plain_file_name(std::string_view text);

}  // namespace descriptions
