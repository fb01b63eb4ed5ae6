// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an entry names a file. DOS names have no case: an entry's name and
// a file's DOS name are the same when they are equal letter for letter
// ignoring ASCII case, and a name without extension is the same with or
// without its final dot. An entry may also give a file by its host name, as
// it is or in double quotes ("Some Long Name.zip" ...): it then names the
// file the DOS view shows under that host name's short name.

#include <string>
#include <string_view>

namespace descriptions {

// The name an entry stands for: the text in double quotes when its line
// begins with one (to the closing quote, or the line's end), else its first
// word (up to a space, a TAB or the end of its line).
std::string_view entry_name(std::string_view line);

// The DOS name a name stands for, in the one form in which two names that
// are the same compare equal.
std::string dos_name_key(std::string_view name);

// Whether the text is a name alone: no space, TAB or line end in it (a
// listed name, or a bare entry of one line), and not empty.
bool is_name_alone(std::string_view line);

}  // namespace descriptions
