// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description an uploader put into a file's archive: FILE_ID.DIZ, else
// DESC.SDI, in the archive's top level (names matched in any case). Only that
// entry is read, into memory; nothing is extracted to disk. ARJ archives,
// known by their header, have a reader of their own; the other forms are
// read with libarchive.

#include <chrono>
#include <cstddef>
#include <cstdint>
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
  TooLarge,       // the description expands past the size limit
  TooSlow,        // reading took longer than the time limit
  ExpandsTooFar,  // the archive expands past the bound on its expanded bytes
  Misnamed,       // named as an archive (FOO.ZIP) but no archive that any reader knows
  UnreadKind,     // an archive of a kind known by its first bytes that nothing here reads
};

struct Description {
  Description() = default;
  Description(Outcome o, std::string t) : outcome(o), text(std::move(t)) {}

  Outcome outcome = Outcome::NoDescription;
  std::string text;                       // the description on one line
  std::vector<std::string> lines;         // and as its lines (see description_lines)
  std::vector<std::string> shaped_lines;  // and in its shape (see shaped_description_lines)
  std::string kind;                       // UnreadKind: "ARC", "ZOO", ...
};

struct Limits {
  std::size_t max_bytes = 64 * 1024;
  // Each archive's reading ends by then, whatever it holds: a stream that
  // inflates to gigabytes or nests compressed streams is cut off as TooSlow.
  std::chrono::milliseconds time{2000};
  // All that an archive may expand to on the way to its description, every
  // entry passed over and every layer of compression counted (TooSlow).
  std::uint64_t max_expanded = 64ull << 20;
  // What a whole merge may spend reading archives (see ReadBudget).
  std::chrono::milliseconds merge_time{30000};
  // Asked now and then while reading; true ends every read as at its time
  // limit (the session is asked to end: a hang-up).
  bool (*stop_requested)() = nullptr;
};

// The time a merge has for reading archives, counted from its making: once it
// is spent, each further archive is TooSlow without being read.
class ReadBudget {
 public:
  explicit ReadBudget(const Limits& limits)
      : end_(std::chrono::steady_clock::now() + limits.merge_time) {}
  std::chrono::steady_clock::time_point end() const { return end_; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// With a budget, the archive's reading ends at the latest when the budget does.
Description read_description(const std::string& host_path, const Limits& limits = {},
                             const ReadBudget* budget = nullptr);

// Why an archive gave no description although it could have ("damaged
// archive", "ARC archives are not read"), for the sysop; empty for the
// outcomes that need no word (a described file, a file that is no archive,
// an archive without a description).
std::string note_text(Outcome outcome, std::string_view kind = {});

}  // namespace archives
