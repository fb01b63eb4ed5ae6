// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The all-files list as an operation: which areas it lists, the lines of
// each area's section, and the list's title. Option 6's screen and the batch
// run write the same bytes through these.

#include <functional>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/blocks.h"
#include "descriptions/line_starts.h"
#include "descriptions/tags.h"

namespace allfiles {

// Receives the list's bytes, CR LF after every line, many lines at a time.
using ByteSink = std::function<void(const std::string& bytes)>;

// The first line of the list.
std::string list_title(const std::string& board_name);

// The areas the list includes, in their order.
std::vector<int> included_areas(const config::AreaList& areas);

// The lines of a descriptions file as the list shows them, in columns and
// each entry's lines together. An entry's description begins in column 17:
// with aligned descriptions the whole run of spaces after the name ends the
// name's field; otherwise the head (up to and including the first space) is
// padded to 16 characters and the rest follows. A name alone (no space) is
// written as it is. A line that continues an entry moves right (or left,
// taking only blanks) by as many columns as its entry's description moved,
// so that it stays under it; a line that fit in 79 columns still fits.
// Comment lines, the lines that continue them and the lines above the first
// entry are written as they are.
class Relayer {
 public:
  Relayer(const descriptions::EntryRule& rule, bool aligned) : rule_(rule), aligned_(aligned) {}
  // The next line of the file, appended to out as the list shows it.
  void append(std::string_view line, std::string& out);

 private:
  const descriptions::EntryRule& rule_;
  bool aligned_;
  long shift_ = 0;  // how far the last entry's description moved
};

// One line as the list shows it when it is the first line of its file.
std::string relaid(const std::string& line, const descriptions::TagList& tags,
                   bool aligned = false);

// The four lines that open an area's section, each with its CR LF.
std::string area_banner(const std::string& area_name);

// Copies one area's descriptions file into the list under its banner as it
// is read, in pieces of about 64 KiB (so no area is cut short and memory
// stays flat). An area without lines gets no section. A missing file is
// created empty. Returns the number of lines given, the banner's included.
std::size_t append_area(const ByteSink& out, const std::string& area_name,
                        const std::string& host_path, const descriptions::EntryRule& rule,
                        bool aligned);

// The same section appended to `section` whole, without the pieces; when the
// reading fails part-way, `section` holds the lines before the failure.
std::size_t append_area(std::string& section, const std::string& area_name,
                        const std::string& host_path, const descriptions::EntryRule& rule,
                        bool aligned);

}  // namespace allfiles
