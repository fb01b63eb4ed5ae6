#pragma once
// The all-files list as an operation: which areas it lists, the lines of
// each area's section, and the list's title. Option 6's screen and the batch
// run write the same bytes through these.

#include <functional>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/tags.h"

namespace allfiles {

// Receives the list's lines one by one, without their line ends.
using LineSink = std::function<void(const std::string& line)>;

// The first line of the list.
std::string list_title(const std::string& board_name);

// The areas the list includes, in their order.
std::vector<int> included_areas(const config::AreaList& areas);

// A line as the list shows it: comment lines and lines no longer than their
// first space as they are; otherwise the head (up to and including the first
// space) padded to 16 characters, then the rest.
std::string relaid(const std::string& line, const descriptions::TagList& tags);

// Copies one area's descriptions file into the list under its banner, line by
// line as it is read (so no area is cut short and memory stays flat). An area
// without lines gets no section. A missing file is created empty.
void append_area(const LineSink& out, const std::string& area_name, const std::string& host_path,
                 const descriptions::TagList& tags);

}  // namespace allfiles
