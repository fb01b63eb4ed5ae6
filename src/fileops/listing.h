// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a DOS directory listing: which lines are file lines, and the name
// each file line stands for.

#include <string>

namespace fileops {

inline constexpr const char* kListingFile = "QORMGRTM.TMP";

// Header, summary, ".", "..", blank and the listing file's own lines.
bool skipped_listing_line(const std::string& line);

// Drops every CR and LF at the start of a line.
std::string without_leading_line_ends(const std::string& line);

// The name of a file line: columns 1-8 up to the first space, ".", and the
// extension in columns 10-12. Empty and space-led lines stay as they are; a
// line without any space gives its first eight characters and ".".
std::string name_of_listing_line(const std::string& line);

}  // namespace fileops
