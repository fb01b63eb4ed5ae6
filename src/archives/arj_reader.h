// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ARJ archives: their headers, and the one entry that holds the description.
//
// An archive is a main header, then for each entry a local header followed by
// the entry's data, and last a header of size 0. Every header begins with the
// bytes 0x60 0xEA and its size, and a CRC-32 of its bytes follows it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archives/archive_file.h"
#include "archives/file_description.h"

namespace archives::arj {

// Reads up to n bytes at the offset; fewer only at the end of the archive or
// on a read error.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t n)>;

// Whether a file that begins with these bytes is meant as an ARJ archive: the
// header id and a main header size that an archive can have.
bool has_signature(std::string_view head);

struct Entry {
  std::uint64_t data_offset = 0;
  std::uint32_t packed_size = 0;
  std::uint32_t size = 0;
  std::uint32_t crc = 0;
  int method = 0;
  bool garbled = false;  // encrypted with a password
  bool split = false;    // begins or goes on in another volume
};

// The entries that may hold the description: FILE_ID.DIZ and DESC.SDI of the
// archive's top level, the first of each. `outcome` is Damaged or TooSlow
// when the headers could not be read to the end; what was found before is
// kept.
struct Listing {
  Outcome outcome = Outcome::Described;
  std::optional<Entry> diz;
  std::optional<Entry> sdi;
};
Listing list_description_entries(const ReadAt& read_at, const Deadline& deadline);

// The entry's bytes in `raw`, checked against its CRC. Described, or:
// Encrypted (garbled), TooLarge (more than max_bytes), TooSlow, Damaged (a
// part in another volume, data that is broken, cut off or of a method this
// reader does not know).
Outcome read_entry(const ReadAt& read_at, const Entry& entry, std::size_t max_bytes,
                   const Deadline& deadline, std::string& raw);

// Every entry of the archive read through and checked against its CRC, as
// a test of the whole archive: Described when all are sound, else the
// outcome of the first that is not (Damaged, with its name in
// `failed_entry`; Encrypted, TooLarge past max_entry_bytes, TooSlow).
Outcome test_entries(const ReadAt& read_at, const Deadline& deadline, std::size_t max_entry_bytes,
                     std::string& failed_entry);

}  // namespace archives::arj
