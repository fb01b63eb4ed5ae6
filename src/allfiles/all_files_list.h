#pragma once
// Option 6: one text file that lists the files of every area marked for it.

#include <string>

#include "descriptions/tags.h"
#include "platform/text_file.h"
#include "session/state.h"

namespace allfiles {

// A line as the list shows it: comment lines and lines no longer than their
// first space as they are; otherwise the head (up to and including the first
// space) padded to 16 characters, then the rest.
std::string relaid(const std::string& line, const descriptions::TagList& tags);

// Copies one area's descriptions file into the list under its banner, line by
// line as it is read (so no area is cut short and memory stays flat). An area
// without lines gets no section. A missing file is created empty.
void append_area(platform::SafeFileWriter& list, const std::string& area_name,
                 const std::string& host_path, const descriptions::TagList& tags);

session::Step all_files_start(session::State& st);
session::Step all_files_area(session::State& st);
session::Step all_files_next_area(session::State& st);

}  // namespace allfiles
