// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry rule of an area as it stands on disk: its comment-line tags and
// the files in its files directory, by the names its DOS view gives them.

#include <string>

#include "config/area_list.h"
#include "descriptions/blocks.h"
#include "descriptions/tags.h"

namespace fileops {

// A files directory that cannot be listed (missing, unreadable, its drive
// not mapped) holds no files to the rule.
descriptions::EntryRule area_entry_rule(const config::Area& area, const std::string& base_path,
                                        const descriptions::TagList& tags);

}  // namespace fileops
