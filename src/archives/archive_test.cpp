// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/archive_test.h"

#include <archive_entry.h>

#include <algorithm>
#include <string_view>

#include "archives/archive_kinds.h"
#include "archives/arj_reader.h"
#include "archives/libarchive_source.h"

namespace archives {

namespace {

using Result = ArchiveTest::Result;

ArchiveTest damaged(std::string detail) {
  return {Result::Damaged, std::move(detail)};
}

ArchiveTest not_tested(std::string why) {
  return {Result::NotTested, std::move(why)};
}

// Also the answer when time runs out or the session is asked to end: the archive stays unjudged
// and is not called damaged.
ArchiveTest too_large() {
  return not_tested("too large");
}

// The library's words for a fault, with the entry it was met in.
std::string fault_in(struct archive* a, const char* entry) {
  // The library may have no message for a fault, so both null and an empty text fall back to
  // "broken data".
  const char* said = archive_error_string(a);
  std::string text = said && *said ? said : "broken data";
  // The library tells a CRC fault as "... bad CRC ...", "CRC mismatch", ...
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The library's whole message is dropped here, so every CRC fault reads alike, as in "CRC error
  // in PROGRAM.EXE".
  if (lower.find("crc") != std::string::npos) text = "CRC error";
  return entry && *entry ? text + " in " + entry : text;
}

// Reads every entry to its end and drops the bytes; the reading itself makes the library
// decompress and check them. `opened` tells the caller whether the library knew the format: if
// not, and time did not run out, the result is the default NotAnArchive and the caller looks
// further.
ArchiveTest test_with_libarchive(const ArchiveFile& file, const TestLimits& limits,
                                 const Deadline& deadline, bool& opened) {
  Source src{file, deadline, 0, false, {}};
  ArchiveCloser closer{archive_read_new()};
  struct archive* a = closer.a;
  opened = open_archive(a, src);
  if (!opened) return src.timed_out ? too_large() : ArchiveTest{};
  std::uint64_t expanded = 0;
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a, &entry);
    // Looked at before the library's result, so that an error met once time is up is not reported
    // as damage.
    if (src.timed_out || deadline.passed()) return too_large();
    if (r == ARCHIVE_EOF) return {Result::Sound, {}};
    if (r != ARCHIVE_OK) {
      // The library answers with a negative number when it cannot tell, so only a positive one
      // counts as encrypted.
      if (archive_read_has_encrypted_entries(a) > 0) return not_tested("encrypted");
      return damaged(fault_in(a, entry ? archive_entry_pathname(entry) : nullptr));
    }
    if (archive_entry_is_encrypted(entry)) return not_tested("encrypted");
    // The library can give a null name; it becomes an empty one, and fault_in then leaves out the
    // "in ..." part.
    const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    for (;;) {
      const void* block = nullptr;
      std::size_t size = 0;
      la_int64_t offset = 0;
      const int d = archive_read_data_block(a, &block, &size, &offset);
      if (src.timed_out || deadline.passed()) return too_large();
      if (d == ARCHIVE_EOF) break;
      // A warning is how the library tells a CRC that does not match.
      if (d != ARCHIVE_OK) return damaged(fault_in(a, name.c_str()));
      // The sum runs over all entries and is not reset for each: with a limit of 8 GiB, two
      // entries of 5 GiB each stop the test within the second.
      expanded += size;
      if (expanded > limits.max_expanded) return too_large();
    }
  }
}

ArchiveTest test_arj(const ArchiveFile& file, const TestLimits& limits, const Deadline& deadline) {
  const arj::ReadAt read_at = [&file](std::uint64_t offset, char* into, std::size_t n) {
    return file.read_at(offset, into, n);
  };
  std::string entry;
  // ARJ's own reader holds an entry whole: its bound is the entry's size.
  const std::size_t per_entry = static_cast<std::size_t>(
      std::min<std::uint64_t>(limits.max_expanded, std::uint64_t{512} << 20));
  // Described comes back only once the closing header was reached with every tested entry matching
  // its CRC, so here it means Sound. `entry` stays empty when a header failed and not an entry's
  // data.
  switch (arj::test_entries(read_at, deadline, per_entry, entry)) {
    case Outcome::Described:
      return {Result::Sound, {}};
    case Outcome::Encrypted:
      return not_tested("encrypted");
    case Outcome::TooLarge:
    case Outcome::TooSlow:
    case Outcome::ExpandsTooFar:
      return too_large();
    default:
      return damaged(entry.empty() ? std::string("broken headers") : "CRC error in " + entry);
  }
}

}  // namespace

ArchiveTest test_archive(const std::string& host_path, const TestLimits& limits) {
  Deadline deadline{std::min(Clock::now() + limits.time, limits.merge_end), limits.stop_requested};
  ArchiveFile file;
  // A path that is no regular file gives the default result, NotAnArchive; one that fails to read
  // counts as damaged.
  switch (file.open(host_path)) {
    case ArchiveFile::Opened::Yes:
      break;
    case ArchiveFile::Opened::NotAFile:
      return {};
    case ArchiveFile::Opened::ReadError:
      return damaged("the file cannot be read");
  }
  if (deadline.passed()) return too_large();
  char head4[4] = {};
  // A file shorter than four bytes gives a shorter view, which has_signature refuses. Once the
  // signature matches, the ARJ answer is final and libarchive is not tried.
  if (arj::has_signature(std::string_view(head4, file.read_at(0, head4, sizeof head4))))
    return test_arj(file, limits, deadline);
  bool opened = false;
  ArchiveTest t = test_with_libarchive(file, limits, deadline, opened);
  // Only a file the library did not open, with time left, goes on to the checks by first bytes and
  // by name.
  if (opened || t.result != Result::NotAnArchive) return t;
  std::string head(kKindHeadSize, '\0');
  // Cut to the bytes really read, so that a short file's padding zeros are not taken for its
  // content.
  head.resize(file.read_at(0, head.data(), head.size()));
  if (const std::string kind = unread_kind(head); !kind.empty())
    return not_tested(kind + " archives are not read");
  // Named as an archive, but no archive of any kind: a broken upload.
  if (named_as_archive(host_path)) return damaged("not readable as an archive");
  return {};
}

}  // namespace archives
