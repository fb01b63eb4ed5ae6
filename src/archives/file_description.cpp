#include "archives/file_description.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "archives/archive_file.h"
#include "archives/arj_reader.h"
#include "archives/description_entry.h"
#include "archives/description_text.h"
#include "archives/libarchive_reader.h"

namespace archives {

namespace {

// ARJ is known by its first header, whatever the file's name.
bool is_arj(const ArchiveFile& file) {
  char head[4] = {};
  return arj::has_signature(std::string_view(head, file.read_at(0, head, sizeof head)));
}

// FILE_ID.DIZ, else DESC.SDI. A broken header after the description's entry
// does not spoil it.
Description read_arj(const ArchiveFile& file, const Limits& limits, const Deadline& deadline) {
  const arj::ReadAt read_at = [&file](std::uint64_t offset, char* into, std::size_t n) {
    return file.read_at(offset, into, n);
  };
  const arj::Listing listing = arj::list_description_entries(read_at, deadline);
  for (const std::optional<arj::Entry>& entry : {listing.diz, listing.sdi}) {
    if (!entry) continue;
    std::string raw;
    const Outcome outcome = arj::read_entry(read_at, *entry, limits.max_bytes, deadline, raw);
    Description d = outcome == Outcome::Described ? described(raw) : Description{outcome, {}};
    if (d.outcome != Outcome::NoDescription) return d;
  }
  return {listing.outcome == Outcome::Described ? Outcome::NoDescription : listing.outcome, {}};
}

}  // namespace

Description described(std::string_view raw) {
  Description d{Outcome::Described, clean_description(raw)};
  if (d.text.empty() || is_placeholder(d.text)) d = {Outcome::NoDescription, {}};
  return d;
}

Description read_description(const std::string& host_path, const Limits& limits,
                             const ReadBudget* budget) {
  Deadline deadline{Clock::now() + limits.time, limits.stop_requested};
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
  if (deadline.passed()) return {Outcome::TooSlow, {}};
  if (is_arj(file)) return read_arj(file, limits, deadline);
  return read_with_libarchive(file, limits, deadline);
}

std::string note_text(Outcome outcome) {
  switch (outcome) {
    case Outcome::Damaged:
      return "no description: damaged archive";
    case Outcome::Encrypted:
      return "no description: encrypted archive";
    case Outcome::TooLarge:
      return "no description: description too large";
    case Outcome::TooSlow:
      return "no description: archive too slow to read";
    case Outcome::Described:
    case Outcome::NotAnArchive:
    case Outcome::NoDescription:
      break;
  }
  return {};
}

}  // namespace archives
