// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing a descriptions file (FILES.BBS).

#include <string>
#include <string_view>
#include <vector>

#include "descriptions/line_list.h"

namespace descriptions {

struct ReadReport {
  int kept_lines = 0;  // lines after the first 500, kept as they are
};

// Creates the file empty when missing, then reads it (and records it in the
// list's identity): the first 500 lines
// into the list, the rest aside. When the file's last line is empty or a
// single space, it is dropped. A file that holds line feeds but not one
// carriage return is a file of LF line ends: its lines end at each LF.
ReadReport read_descriptions(const std::string& host_path, LineList& list);

// Replaces the file with the list and the kept lines, each followed by CR LF,
// or by LF alone when the list came from a file of LF line ends. When the
// list knows the file it was read from and the file on disk is no longer that
// one, nothing is written and platform::FileChanged is thrown; after a write
// the list knows the file it wrote.
void write_descriptions(const std::string& host_path, LineList& list);
// The sysop's version of a descriptions file that another program changed
// meanwhile, written beside it as the first free QORMGRED.001 .. QORMGRED.999
// (a name of the manager's own, which no merge lists); returns that name.
// Throws DosError when it cannot be written, or when all 999 are taken.
inline constexpr std::string_view kKeptVersionStem = "QORMGRED.";
std::string write_kept_version(const std::string& descriptions_host, const LineList& list);
// Whether a name is one of those kept versions.
bool is_kept_version_name(std::string_view name);

// The same for a list of lines held elsewhere, with the line ends given; a
// known `read_from` is the file the lines were read from, as above.
// Returns the file as written.
platform::FileIdentity write_descriptions(
    const std::string& host_path, const std::vector<std::string_view>& lines,
    platform::LineEnds ends, const platform::FileIdentity& read_from = platform::FileIdentity{},
    platform::SafeFileWriter::Leftovers leftovers = platform::SafeFileWriter::Leftovers::Remove);

}  // namespace descriptions
