// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unified diff ("diff -u" form) of two files' bytes, for showing a change
// before it is made. Lines are compared with their line ends, so a changed
// CR LF shows; a last line without a line end is marked as diff marks it.

#include <string>
#include <string_view>

namespace batch {

// Empty when the two are equal. `label` names the file on both header lines;
// `old_exists` false makes the old side /dev/null (a file the change creates).
std::string unified_diff(std::string_view old_bytes, std::string_view new_bytes,
                         const std::string& label, bool old_exists = true);

// The name a diff gives the file at `host_path`: its path from the current
// directory (the board's), with "/", so that "patch -p0" run there finds it;
// a file outside the board keeps its absolute path.
std::string patch_name(const std::string& host_path);

}  // namespace batch
