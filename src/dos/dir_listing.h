// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of DIR's listing: the volume lines, the directory line, one line
// a name with its size or <DIR> and its date and time, and the two closing
// lines of the count, the bytes listed and the bytes free.

#include <sys/stat.h>

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "dos/interpreter.h"

namespace dos {

// What one line of the listing shows of an entry.
struct ListedEntry {
  std::array<char, 12> name;  // the name and extension columns
  bool is_directory;
  unsigned long long size;
  time_t modified;
};

ListedEntry listed_entry(std::string_view base, std::string_view ext, const struct stat& st);

// The blank line and the two volume lines of a drive; the serial number is
// made of the device the directory is on (0 when there is no directory).
std::string volume_lines(char drive, unsigned long long device);

// The " Directory of" line for the directory part as typed, and the blank
// line after it.
std::string directory_lines(std::string_view dos_dir);

// Sends the header, a line for each entry and the closing lines to `out`, in
// pieces of whole lines.
void send_listing(std::string header, const std::vector<ListedEntry>& entries,
                  unsigned long long listed_bytes, unsigned long long free_bytes,
                  const OutputSink& out);

}  // namespace dos
