// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling comment lines from file entries, and splitting an entry into its
// name field and its description.

#include <cstddef>
#include <string>
#include <string_view>

#include "descriptions/tags.h"

namespace descriptions {

// 1 to 10 for the first tag the line begins with, 0 for a file entry. An
// empty tag slot matches nothing.
int comment_tag(std::string_view line, const TagList& tags);

// The characters before the first space; the whole line when it has none.
std::string_view name_field(std::string_view line);

// Where an entry's description begins: after its separator (the first
// space), after the whole run of spaces that begins there (aligned
// descriptions), or at the run's last space (the browser's column).
enum class DescriptionFrom { Separator, RunEnd, RunLastSpace };

// The description as it begins there; empty when the line has none.
std::string_view description_text(std::string_view line, DescriptionFrom from);
inline std::string_view description_text(std::string_view line, bool aligned) {
  return description_text(line, aligned ? DescriptionFrom::RunEnd : DescriptionFrom::Separator);
}

// The name field with its separator, when the line has one.
std::string_view name_and_separator(std::string_view line);

// Whether the line holds a "." anywhere: a line without one has no file name
// to rename.
inline bool has_dot(std::string_view line) {
  return line.find('.') != std::string_view::npos;
}

// A "." at position 1 to 9.
bool typed_name_ok(std::string_view text);

// Not empty and none of: space " * + , / : ; < = > ? [ ] \ | nor a byte below 32
bool plain_file_name(std::string_view text);

// The longest line that typing, an edit or a merge makes.
inline constexpr std::size_t kMaxEditedLine = 230;

// The line of a new entry: the name, the name padding (spaces), and one space
// and the description when there is one; cut at kMaxEditedLine characters.
// `cut` tells whether it was.
std::string new_entry_line(const std::string& name, int name_padding,
                           const std::string& description, bool* cut = nullptr);

}  // namespace descriptions
