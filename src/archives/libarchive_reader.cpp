// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/libarchive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "archives/description_entry.h"
#include "archives/libarchive_source.h"

namespace archives {

namespace {

// A RAR archive of the forms before 5.0 whose main header says it is not
// solid: each entry is coded on its own and passed over by its packed size.
bool non_solid_rar(const ArchiveFile& file) {
  constexpr unsigned kSolid = 0x0008;
  unsigned char h[12];
  if (file.read_at(0, reinterpret_cast<char*>(h), sizeof h) != sizeof h) return false;
  if (std::string_view(reinterpret_cast<const char*>(h), 7) !=
          std::string_view("Rar!\x1a\x07\0", 7) ||
      h[9] != 0x73)
    return false;
  return ((h[10] | h[11] << 8) & kSolid) == 0;
}

// Whether passing over an entry costs no decompression: its data lies at a
// known place in a file that no compression wraps, and the form does not code
// entries in one run (as 7-Zip and CAB folders do, and solid RAR; RAR 5 is
// taken as solid, as its flags are not looked into).
bool skips_by_seeking(struct archive* a, const ArchiveFile& file) {
  if (archive_filter_count(a) > 1) return false;
  switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_RAR:
      return non_solid_rar(file);
    case ARCHIVE_FORMAT_7ZIP:
    case ARCHIVE_FORMAT_RAR_V5:
    case ARCHIVE_FORMAT_CAB:
      return false;
    default:
      return true;
  }
}

// What the archive has expanded to so far, all entries and layers counted
// by the bytes of entry data they gave.
struct Expansion {
  std::uint64_t before_entry = 0;  // of the entries done
  std::uint64_t limit;
  bool over(std::uint64_t in_entry) const { return before_entry + in_entry > limit; }
};

Outcome read_error(struct archive* a) {
  return archive_read_has_encrypted_entries(a) > 0 ? Outcome::Encrypted : Outcome::Damaged;
}

// Goes through the current entry's data block by block, looking at the time
// and the expansion after each; with `keep`, keeps at most max_bytes + 1 of
// it (a sparse entry's holes as zeros).
Outcome go_through(struct archive* a, const Source& src, const Limits& limits, Expansion& grown,
                   std::string* keep) {
  std::uint64_t reached = 0;
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    const int r = archive_read_data_block(a, &block, &size, &offset);
    if (src.timed_out) return Outcome::TooSlow;
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) return read_error(a);
    const std::uint64_t at = offset < 0 ? reached : static_cast<std::uint64_t>(offset);
    reached = std::max(reached, at + size);
    if (keep) {
      if (reached > limits.max_bytes) return Outcome::TooLarge;
      if (keep->size() < at) keep->resize(at, '\0');
      keep->replace(at, size, static_cast<const char*>(block), size);
    }
    if (grown.over(reached)) return Outcome::ExpandsTooFar;
    if (src.deadline.passed()) return Outcome::TooSlow;
  }
  grown.before_entry += reached;
  return Outcome::Described;
}

}  // namespace

Description read_with_libarchive(const ArchiveFile& file, const Limits& limits,
                                 const Deadline& deadline) {
  Source src{file, deadline, 0, false, {}};
  ArchiveCloser closer{archive_read_new()};
  struct archive* a = closer.a;
  // (No format is chosen when the open fails, and asking about encryption
  // then would crash the library.)
  if (!open_archive(a, src)) return {src.timed_out ? Outcome::TooSlow : Outcome::NotAnArchive, {}};

  Expansion grown{0, limits.max_expanded};
  // (The form is known once a header has been read.)
  std::optional<bool> seeks;
  // DESC.SDI may come before FILE_ID.DIZ, so its outcome waits for the end.
  Description fallback{Outcome::NoDescription, {}};
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a, &entry);
    if (src.timed_out || deadline.passed()) return {Outcome::TooSlow, {}};
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) return {read_error(a), {}};
    const char* path = archive_entry_pathname(entry);
    int rank = path && archive_entry_filetype(entry) == AE_IFREG ? description_rank(path) : 0;
    if (rank == 2 && fallback.outcome != Outcome::NoDescription) rank = 0;
    if (rank == 0) {
      // An entry that cannot be decrypted is passed over as the library can.
      if (!seeks) seeks = skips_by_seeking(a, file);
      if (*seeks || archive_entry_is_data_encrypted(entry)) continue;
      const Outcome passed = go_through(a, src, limits, grown, nullptr);
      if (passed != Outcome::Described) return {passed, {}};
      continue;
    }

    Description found;
    std::string raw;
    if (archive_entry_is_data_encrypted(entry)) {
      found.outcome = Outcome::Encrypted;
    } else {
      found.outcome = go_through(a, src, limits, grown, &raw);
      if (found.outcome == Outcome::TooSlow || found.outcome == Outcome::ExpandsTooFar ||
          found.outcome == Outcome::Damaged)
        return found;
    }
    if (found.outcome == Outcome::Described) found = described(raw);
    if (rank == 1 && found.outcome != Outcome::NoDescription) return found;
    if (rank == 2) fallback = found;
  }
  return fallback;
}

}  // namespace archives
