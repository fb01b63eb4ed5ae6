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

}  // namespace batch
