// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines a new file's entry gets from the description in its archive.

#include <string>
#include <vector>

#include "archives/file_description.h"
#include "config/board_settings.h"

namespace fileops {

// At most this many lines come from one description.
inline constexpr std::size_t kMaxDescriptionLines = 20;

// Joined: one line, exactly as hand entry makes the line of the name and the
// text. Lines: the first line of the description after the name as hand
// entry puts it, then each further line as a continuation line indented to
// the column where the first line's text began (an empty line inside the
// description as the indent alone); at most kMaxDescriptionLines lines, and a
// line longer than an entry may be is cut at its last blank within it.
std::vector<std::string> described_entry(const std::string& name, int name_padding,
                                         const archives::Description& description,
                                         config::DizLayout layout);

}  // namespace fileops
