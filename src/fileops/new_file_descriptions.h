// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Descriptions of a merge's new files from the FILE_ID.DIZ (or DESC.SDI) in
// their archives.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archives/file_description.h"
#include "config/board_settings.h"
#include "descriptions/line_store.h"
#include "descriptions/tags.h"

namespace fileops {

// What became of one new name.
struct NameDescription {
  std::string name;
  archives::Outcome outcome = archives::Outcome::NoDescription;
  std::string kind;  // of an archive that nothing here reads
};

// "FOO.ZIP  no description: damaged archive", or empty when the outcome
// needs no word.
std::string note_line(const NameDescription& d);

// The captured names that are new: the gathered list holds each of them only
// once, so the descriptions file had no line that is exactly the name.
std::vector<std::string_view> new_names(const std::vector<std::string_view>& captured,
                                        const std::vector<std::string_view>& gathered);

// Gives every line that is one of `names` (a bare new name) the description
// in its host file in host_dir, laid out as `layout` says (see
// described_entry): the entry's line takes the name's place and its
// continuation lines, if any, follow it. The new lines are kept in the
// store. Returns the outcome of every such line, in list order. All the
// archives together are read for at most limits.merge_time; those after it
// are TooSlow. `renamed` pairs a name with the host name its file has until
// a rename that a dry run does not make.
std::vector<NameDescription> describe_new_names(
    descriptions::LineStore& lines, const std::vector<std::string_view>& names,
    const std::string& host_dir, const descriptions::TagList& tags, const archives::Limits& limits,
    config::DizLayout layout = config::DizLayout::Joined,
    const std::vector<std::pair<std::string, std::string>>& renamed = {});

}  // namespace fileops
