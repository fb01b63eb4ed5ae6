// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The all-files list as an operation: which areas it lists, the lines of
// each area's section, and the list's title. Option 6's screen and the batch
// run write the same bytes through these.

#include <functional>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/line_starts.h"
#include "descriptions/tags.h"

namespace allfiles {

// Receives the list's bytes, CR LF after every line, many lines at a time.
using ByteSink = std::function<void(const std::string& bytes)>;

// The first line of the list.
std::string list_title(const std::string& board_name);

// The areas the list includes, in their order.
std::vector<int> included_areas(const config::AreaList& areas);

// A line as the list shows it: comment lines and lines no longer than their
// first space as they are; otherwise the head (up to and including the first
// space) padded to 16 characters, then the rest.
std::string relaid(const std::string& line, const descriptions::TagList& tags);
// The same appended to out, with the tags made ready once for many lines.
void append_relaid(std::string_view line, const descriptions::LineStarts& comments,
                   std::string& out);

// The four lines that open an area's section, each with its CR LF.
std::string area_banner(const std::string& area_name);

// Copies one area's descriptions file into the list under its banner as it
// is read, in pieces of about 64 KiB (so no area is cut short and memory
// stays flat). An area without lines gets no section. A missing file is
// created empty. Returns the number of lines given, the banner's included.
std::size_t append_area(const ByteSink& out, const std::string& area_name,
                        const std::string& host_path, const descriptions::TagList& tags);

// The same section appended to `section` whole, without the pieces; when the
// reading fails part-way, `section` holds the lines before the failure.
std::size_t append_area(std::string& section, const std::string& area_name,
                        const std::string& host_path, const descriptions::TagList& tags);

}  // namespace allfiles
