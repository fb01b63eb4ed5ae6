// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description an uploader put into a file's archive: FILE_ID.DIZ, else
// DESC.SDI, in the archive's top level (names matched in any case). Only that
// entry is read, into memory; nothing is extracted to disk.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace archives {

enum class Outcome {
  Described,      // text holds the cleaned description
  NotAnArchive,   // not a regular file, or a form no reader knows in a file not named as one
  NoDescription,  // no such entry, or only an empty or placeholder text
  Damaged,
  Encrypted,
  TooLarge,    // the description expands past the size limit
  TooSlow,     // reading took longer than the time limit
  Misnamed,    // named as an archive (FOO.ZIP) but no archive that any reader knows
  UnreadKind,  // an archive of a kind known by its first bytes that nothing here reads
};

struct Description {
  Description() = default;
  Description(Outcome o, std::string t) : outcome(o), text(std::move(t)) {}

  Outcome outcome = Outcome::NoDescription;
  std::string text;                // the description on one line
  std::vector<std::string> lines;  // and as its lines (see description_lines)
  std::string kind;                // UnreadKind: "ARC", "ZOO", ...
};

struct Limits {
  std::size_t max_bytes = 64 * 1024;
  std::chrono::milliseconds time{2000};
};

Description read_description(const std::string& host_path, const Limits& limits = {});

// Why an archive gave no description although it could have ("damaged
// archive", "ARC archives are not read"), for the sysop; empty for the
// outcomes that need no word (a described file, a file that is no archive,
// an archive without a description).
std::string note_text(Outcome outcome, std::string_view kind = {});

}  // namespace archives
