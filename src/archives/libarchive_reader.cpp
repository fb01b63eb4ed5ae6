// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/libarchive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "archives/description_entry.h"

namespace archives {

namespace {

// The file as libarchive's client. Every read first looks at the deadline,
// so that no form can make the reader wait on the file for long.
struct Source {
  const ArchiveFile& file;
  const Deadline& deadline;
  std::uint64_t pos = 0;
  bool timed_out = false;
  char buffer[16 * 1024] = {};
};

la_ssize_t source_read(struct archive* a, void* data, const void** block) {
  auto* s = static_cast<Source*>(data);
  if (s->deadline.passed()) {
    s->timed_out = true;
    archive_set_error(a, ETIMEDOUT, "time limit");
    return -1;
  }
  const std::size_t n = s->file.read_at(s->pos, s->buffer, sizeof s->buffer);
  s->pos += n;
  *block = s->buffer;
  return static_cast<la_ssize_t>(n);
}

la_int64_t source_seek(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  const auto size = static_cast<la_int64_t>(s->file.size());
  const la_int64_t from = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(s->pos)
                                               : size;
  const la_int64_t to = from + offset;
  if (to < 0) return ARCHIVE_FATAL;
  s->pos = static_cast<std::uint64_t>(std::min(to, size));
  return static_cast<la_int64_t>(s->pos);
}

la_int64_t source_skip(struct archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(request),
                                         s->file.size() - std::min(s->pos, s->file.size()));
  s->pos += n;
  return static_cast<la_int64_t>(n);
}

struct ArchiveCloser {
  struct archive* a;
  ~ArchiveCloser() { archive_read_free(a); }
};

// Only the decompressors built into the library: the others (lrzip, lzop,
// grzip) run an outside program, which an upload must never make the merge do.
void enable_readers(struct archive* a) {
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_compress(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_lzma(a);
  archive_read_support_filter_lzip(a);
  archive_read_support_filter_zstd(a);
  archive_read_support_filter_lz4(a);
  archive_read_support_format_zip(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_iso9660(a);
  archive_read_support_format_tar(a);
}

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

// The reader turns every entry's DOS time into a local time. Without TZ, the
// C library looks at /etc/localtime again at each conversion, which made the
// time zone cost more than the rest of reading a small ZIP. TZ naming that
// same file gives the same times and reads it once.
void keep_the_time_zone() {
  static const bool done = [] {
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    return true;
  }();
  (void)done;
}

}  // namespace

Description read_with_libarchive(const ArchiveFile& file, const Limits& limits,
                                 const Deadline& deadline) {
  keep_the_time_zone();
  Source src{file, deadline, 0, false, {}};
  ArchiveCloser closer{archive_read_new()};
  struct archive* a = closer.a;
  enable_readers(a);
  archive_read_set_read_callback(a, source_read);
  archive_read_set_seek_callback(a, source_seek);
  archive_read_set_skip_callback(a, source_skip);
  archive_read_set_callback_data(a, &src);
  // (No format is chosen when the open fails, and asking about encryption
  // then would crash the library.)
  if (archive_read_open1(a) != ARCHIVE_OK)
    return {src.timed_out ? Outcome::TooSlow : Outcome::NotAnArchive, {}};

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
