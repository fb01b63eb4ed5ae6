// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/file_description.h"

#include "platform/board_code_page.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "archives/archive_file.h"
#include "archives/archive_kinds.h"
#include "archives/arj_reader.h"
#include "archives/description_entry.h"
#include "archives/description_text.h"
#include "archives/libarchive_reader.h"

namespace archives {

namespace {

// ARJ is known by its first header, whatever the file's name.
bool is_arj(const ArchiveFile& file) {
  char head[4] = {};
  // The view covers only the bytes read, so a file shorter than four bytes is judged on what it
  // has, not on the zeros of the buffer.
  return arj::has_signature(std::string_view(head, file.read_at(0, head, sizeof head)));
}

// FILE_ID.DIZ, else DESC.SDI. A broken header after the description's entry
// does not spoil it.
Description read_arj(const ArchiveFile& file, const Limits& limits, const Deadline& deadline) {
  const arj::ReadAt read_at = [&file](std::uint64_t offset, char* into, std::size_t n) {
    return file.read_at(offset, into, n);
  };
  const arj::Listing listing = arj::list_description_entries(read_at, deadline);
  // FILE_ID.DIZ goes first, and DESC.SDI is tried only when the first is absent or its text is
  // empty or a placeholder.
  for (const std::optional<arj::Entry>& entry : {listing.diz, listing.sdi}) {
    if (!entry) continue;
    std::string raw;
    const Outcome outcome = arj::read_entry(read_at, *entry, limits.max_bytes, deadline, raw);
    Description d = outcome == Outcome::Described ? described(raw) : Description{outcome, {}};
    // A failure ends the search as a description does: an encrypted FILE_ID.DIZ gives Encrypted
    // even if a readable DESC.SDI follows.
    if (d.outcome != Outcome::NoDescription) return d;
  }
  // The listing's own outcome counts only here, with no description found: headers that broke off
  // may have hidden an entry, so Damaged or TooSlow is told instead of NoDescription.
  return {listing.outcome == Outcome::Described ? Outcome::NoDescription : listing.outcome, {}};
}

// What a file that no reader opened is: an archive of a kind known by its
// first bytes, a file whose name says archive, or no archive at all.
Description unread_file(const ArchiveFile& file, const std::string& host_path) {
  std::string head(kKindHeadSize, '\0');
  // Cut to the bytes read, so that unread_kind does not see padding after a short file.
  head.resize(file.read_at(0, head.data(), head.size()));
  Description d;
  d.kind = unread_kind(head);
  // The first bytes outweigh the name: a known kind is UnreadKind whatever the file is called, and
  // the name decides only between Misnamed and NotAnArchive.
  d.outcome = !d.kind.empty()               ? Outcome::UnreadKind
              : named_as_archive(host_path) ? Outcome::Misnamed
                                            : Outcome::NotAnArchive;
  return d;
}

}  // namespace

Description described(std::string_view raw) {
  Description d{Outcome::Described, {}};
  d.lines = description_lines(raw, platform::board_code_page());
  d.shaped_lines = shaped_description_lines(raw, platform::board_code_page());
  d.text = joined(d.lines);
  // Assigning a whole new Description also empties lines and shaped_lines, so a placeholder such
  // as "N/A" leaves nothing behind in them.
  if (d.text.empty() || is_placeholder(d.text)) d = {Outcome::NoDescription, {}};
  return d;
}

Description read_description(const std::string& host_path, const Limits& limits,
                             const ReadBudget* budget) {
  Deadline deadline{Clock::now() + limits.time, limits.stop_requested};
  // The earlier end wins: with 2000 ms for the archive but 500 ms left in the budget, reading
  // stops after 500 ms.
  if (budget) deadline.at = std::min(deadline.at, budget->end());
  ArchiveFile file;
  switch (file.open(host_path)) {
    case ArchiveFile::Opened::Yes:
      break;
    case ArchiveFile::Opened::NotAFile:
      return {Outcome::NotAnArchive, {}};
    case ArchiveFile::Opened::ReadError:
      return {Outcome::Damaged, {}};
  }
  // A spent budget ends here, before the header is looked at; a path that is no file has already
  // been answered above.
  if (deadline.passed()) return {Outcome::TooSlow, {}};
  if (is_arj(file)) return read_arj(file, limits, deadline);
  Description d = read_with_libarchive(file, limits, deadline);
  // Only NotAnArchive leads to the look at the first bytes; Damaged, Encrypted and the rest go to
  // the caller unchanged.
  return d.outcome == Outcome::NotAnArchive ? unread_file(file, host_path) : d;
}

std::string note_text(Outcome outcome, std::string_view kind) {
  switch (outcome) {
    case Outcome::Damaged:
      return "damaged archive";
    case Outcome::Encrypted:
      return "encrypted";
    case Outcome::TooLarge:
      return "description too large";
    case Outcome::TooSlow:
      return "too slow to read";
    case Outcome::ExpandsTooFar:
      return "archive too large";
    case Outcome::Misnamed:
      return "not an archive";
    case Outcome::UnreadKind:
      return std::string(kind) + " archives are not read";
    // These give the empty text. As the switch has no default label, a compiler that checks enum
    // switches can point out an Outcome added later without a case.
    case Outcome::Described:
    case Outcome::NotAnArchive:
    case Outcome::NoDescription:
      break;
  }
  return {};
}

}  // namespace archives
