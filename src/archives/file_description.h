// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description an uploader put into a file's archive: FILE_ID.DIZ, else
// DESC.SDI, in the archive's top level (names matched in any case). Only that
// entry is read, into memory; nothing is extracted to disk.

#include <chrono>
#include <cstddef>
#include <string>

namespace archives {

enum class Outcome {
  Described,      // text holds the cleaned description
  NotAnArchive,   // not a regular file, or a form no reader knows
  NoDescription,  // no such entry, or only an empty or placeholder text
  Damaged,
  Encrypted,
  TooLarge,  // the description expands past the size limit
  TooSlow,   // reading took longer than the time limit
};

struct Description {
  Outcome outcome = Outcome::NoDescription;
  std::string text;
};

struct Limits {
  std::size_t max_bytes = 64 * 1024;
  std::chrono::milliseconds time{2000};
};

Description read_description(const std::string& host_path, const Limits& limits = {});

// What a merge tells the sysop about an archive that gave no description
// although it should have ("no description: damaged archive"); empty for the
// outcomes that need no word (a described file, no archive, no description).
std::string note_text(Outcome outcome);

}  // namespace archives
