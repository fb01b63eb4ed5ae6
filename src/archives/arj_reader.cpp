// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/arj_reader.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "archives/arj_decoder.h"
#include "archives/description_entry.h"

namespace archives::arj {

namespace {

constexpr unsigned char kId0 = 0x60, kId1 = 0xEA;
constexpr std::size_t kMaxHeaderSize = 2600;
// The fixed part of a local header, up to the file's access mode.
constexpr std::size_t kLocalFixedSize = 30;

// Bits of the flags byte, which parse_local takes from b[4].
constexpr unsigned kGarbled = 0x01;
constexpr unsigned kGoesOnInNextVolume = 0x04;
constexpr unsigned kBeganInEarlierVolume = 0x08;

constexpr int kBinaryFile = 0;
constexpr int kTextFile = 1;

// Lowest byte first, at most four bytes: 0x2B 0x00 gives 43, and 0x34 0x12 gives 0x1234.
std::uint32_t little_endian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint32_t crc_of(const unsigned char* p, std::size_t n) {
  return static_cast<std::uint32_t>(::crc32(0L, p, static_cast<uInt>(n)));
}

// A short read is a failure, though `into` has its full length n even then; its content counts
// only after true.
bool read_exactly(const ReadAt& read_at, std::uint64_t offset, std::size_t n,
                  std::vector<unsigned char>& into) {
  into.resize(n);
  return read_at(offset, reinterpret_cast<char*>(into.data()), n) == n;
}

// One header read and checked. `bytes` is empty for the closing header.
struct Header {
  // Without the id, the size field and the CRC, so index 0 is the header's first own byte. The
  // next read_header into the same Header replaces them.
  std::vector<unsigned char> bytes;
  std::uint64_t end = 0;  // where what follows the header (and its extended headers) begins
};

// Extended headers are reserved by the format and unused by every ARJ that
// writes archives: a few are allowed, a long chain is a damaged archive
// (reading it byte pair by byte pair would take as long as the file is big).
constexpr int kMaxExtendedHeaders = 16;
// Counted from the first extended header on, with the size fields and CRCs included.
constexpr std::uint64_t kMaxExtendedBytes = 64 * 1024;

enum class HeaderRead { Read, Damaged, TooSlow };

// Reads two id bytes, a two-byte size, that many header bytes and their CRC, then steps over the
// extended headers. `h` is meaningful only after Read; on a failure it may be half filled.
HeaderRead read_header(const ReadAt& read_at, std::uint64_t offset, const Deadline& deadline,
                       Header& h) {
  std::vector<unsigned char> head;
  if (!read_exactly(read_at, offset, 4, head) || head[0] != kId0 || head[1] != kId1)
    return HeaderRead::Damaged;
  const std::size_t size = little_endian(&head[2], 2);
  h.bytes.clear();
  h.end = offset + 4;
  // The closing header is these four bytes alone: no CRC and no extended headers follow, so `end`
  // is already right.
  if (size == 0) return HeaderRead::Read;
  // The size is checked before it is used for reading; the four bytes more are the CRC that
  // follows the header.
  if (size > kMaxHeaderSize || !read_exactly(read_at, offset + 4, size + 4, h.bytes))
    return HeaderRead::Damaged;
  if (crc_of(h.bytes.data(), size) != little_endian(&h.bytes[size], 4)) return HeaderRead::Damaged;
  h.bytes.resize(size);
  // Extended headers (size, bytes, CRC) until one of size 0; none is of use here.
  const std::uint64_t first = offset + 4 + size + 4;
  std::uint64_t at = first;
  std::vector<unsigned char> ext;
  // Even without extended headers a size field of 0 is read: a header at offset 0 with size 40 has
  // `first` at 48 and `end` at 50. An extended header of 10 bytes would move `at` by 2 + 10 + 4 =
  // 16. Their own CRCs are not checked.
  for (int count = 0;; ++count) {
    if (deadline.passed()) return HeaderRead::TooSlow;
    if (!read_exactly(read_at, at, 2, ext)) return HeaderRead::Damaged;
    const std::size_t ext_size = little_endian(ext.data(), 2);
    at += 2;
    if (ext_size == 0) break;
    at += ext_size + 4;
    // `count` starts at 0, so the sixteenth extended header still passes and the seventeenth is
    // refused.
    if (count + 1 > kMaxExtendedHeaders || at - first > kMaxExtendedBytes)
      return HeaderRead::Damaged;
  }
  h.end = at;
  return HeaderRead::Read;
}

struct LocalHeader {
  // A view into the Header's bytes, valid only until that Header is read again; whoever needs the
  // name longer has to copy it.
  std::string_view name;
  int file_type = 0;
  Entry entry;
};

// Needs a header that is not empty, since b[0] is read at once; the callers deal with the closing
// header first.
bool parse_local(const Header& h, LocalHeader& local) {
  const std::vector<unsigned char>& b = h.bytes;
  const std::size_t name_at = b[0];
  // b[0] is the length of the fixed part and so the place of the name. Being at least 30 and
  // inside the header, it also proves that the fields read below, up to b[23], exist.
  if (name_at < kLocalFixedSize || name_at >= b.size()) return false;
  // The name has to end with a zero byte inside the header; without this check the view could run
  // past the buffer.
  const auto nul = std::find(b.begin() + static_cast<long>(name_at), b.end(), 0);
  if (nul == b.end()) return false;
  local.name = std::string_view(reinterpret_cast<const char*>(&b[name_at]),
                                static_cast<std::size_t>(nul - b.begin()) - name_at);
  const unsigned flags = b[4];
  local.file_type = b[6];
  local.entry.method = b[5];
  local.entry.packed_size = little_endian(&b[12], 4);
  local.entry.size = little_endian(&b[16], 4);
  local.entry.crc = little_endian(&b[20], 4);
  local.entry.garbled = (flags & kGarbled) != 0;
  local.entry.split = (flags & (kGoesOnInNextVolume | kBeganInEarlierVolume)) != 0;
  // The data begins after the extended headers, not right after the header's CRC.
  local.entry.data_offset = h.end;
  return true;
}

}  // namespace

// The size is tested along with the two id bytes, as those alone can turn up by chance: 60 EA 2B
// 00 gives 43, within 30 to 2600, and passes. No CRC is checked here.
bool has_signature(std::string_view head) {
  if (head.size() < 4 || static_cast<unsigned char>(head[0]) != kId0 ||
      static_cast<unsigned char>(head[1]) != kId1)
    return false;
  const std::size_t size = little_endian(reinterpret_cast<const unsigned char*>(&head[2]), 2);
  return size >= kLocalFixedSize && size <= kMaxHeaderSize;
}

// Walks from header to header without reading the entries' data. When a later header fails, the
// entries found so far stay in the listing beside the outcome.
Listing list_description_entries(const ReadAt& read_at, const Deadline& deadline) {
  Listing listing;
  Header h;
  switch (read_header(read_at, 0, deadline, h)) {
    case HeaderRead::Read:
      // A closing header where the main header belongs is no archive, so it falls through to
      // Damaged.
      if (!h.bytes.empty()) break;
      [[fallthrough]];
    case HeaderRead::Damaged:
      return {Outcome::Damaged, {}, {}};
    case HeaderRead::TooSlow:
      return {Outcome::TooSlow, {}, {}};
  }
  std::uint64_t at = h.end;  // the main header has no data after it
  for (;;) {
    if (deadline.passed()) {
      listing.outcome = Outcome::TooSlow;
      return listing;
    }
    if (const HeaderRead read = read_header(read_at, at, deadline, h); read != HeaderRead::Read) {
      listing.outcome = read == HeaderRead::TooSlow ? Outcome::TooSlow : Outcome::Damaged;
      return listing;
    }
    if (h.bytes.empty()) return listing;
    LocalHeader local;
    if (!parse_local(h, local)) {
      listing.outcome = Outcome::Damaged;
      return listing;
    }
    if (local.file_type == kBinaryFile || local.file_type == kTextFile) {
      const int rank = description_rank(local.name);
      // The first entry of each rank wins; later ones of the same rank are passed over.
      if (rank == 1 && !listing.diz) listing.diz = local.entry;
      if (rank == 2 && !listing.sdi) listing.sdi = local.entry;
    }
    // Entries of other file types are stepped over by their packed size too, or the next header
    // would be looked for in the wrong place.
    at = local.entry.data_offset + local.entry.packed_size;
  }
}

// Refuses on the header's word alone first, so no memory is taken for an entry that is garbled,
// split or larger than max_bytes. `raw` holds the checked bytes only when the outcome is
// Described.
Outcome read_entry(const ReadAt& read_at, const Entry& entry, std::size_t max_bytes,
                   const Deadline& deadline, std::string& raw) {
  raw.clear();
  if (entry.garbled) return Outcome::Encrypted;
  if (entry.split) return Outcome::Damaged;
  if (entry.size > max_bytes) return Outcome::TooLarge;
  if (entry.method < 0 || entry.method > 4) return Outcome::Damaged;
  // A coded entry is never much longer than its bytes: more than that is not
  // read, and a stream that needs it turns out broken.
  const std::uint64_t wanted =
      std::min<std::uint64_t>(entry.packed_size, 2 * std::uint64_t{entry.size} + 65536);
  // An entry of 1000 bytes has at most 2 * 1000 + 65536 = 67536 bytes read, whatever packed size
  // its header gives.
  std::string packed(static_cast<std::size_t>(wanted), '\0');
  if (read_at(entry.data_offset, packed.data(), packed.size()) != packed.size())
    return Outcome::Damaged;
  if (entry.method == 0) {
    // Stored bytes are the entry itself, so both sizes must agree; this also makes sure that the
    // bound above cut nothing off.
    if (entry.packed_size != entry.size) return Outcome::Damaged;
    raw = std::move(packed);
  } else {
    switch (expand(entry.method, packed, entry.size, deadline, raw)) {
      case Expanded::Whole:
        break;
      case Expanded::Broken:
        return Outcome::Damaged;
      case Expanded::OutOfTime:
        return Outcome::TooSlow;
    }
  }
  // The CRC is that of the expanded bytes, so it checks the decoder's result as well as the stored
  // data.
  if (crc_of(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()) != entry.crc)
    return Outcome::Damaged;
  return Outcome::Described;
}

// Stops at the first failure. `failed_entry` is set only when an entry's data failed and is left
// as it was for a broken header or a passed deadline between entries, which is how the caller
// tells them apart.
Outcome test_entries(const ReadAt& read_at, const Deadline& deadline, std::size_t max_entry_bytes,
                     std::string& failed_entry) {
  Header h;
  if (const HeaderRead read = read_header(read_at, 0, deadline, h);
      read != HeaderRead::Read || h.bytes.empty())
    return read == HeaderRead::TooSlow ? Outcome::TooSlow : Outcome::Damaged;
  std::uint64_t at = h.end;
  // Kept outside the loop, so that its memory can serve one entry after another.
  std::string raw;
  for (;;) {
    if (deadline.passed()) return Outcome::TooSlow;
    if (const HeaderRead read = read_header(read_at, at, deadline, h); read != HeaderRead::Read)
      return read == HeaderRead::TooSlow ? Outcome::TooSlow : Outcome::Damaged;
    if (h.bytes.empty()) return Outcome::Described;
    LocalHeader local;
    if (!parse_local(h, local)) return Outcome::Damaged;
    if (local.file_type == kBinaryFile || local.file_type == kTextFile) {
      const Outcome o = read_entry(read_at, local.entry, max_entry_bytes, deadline, raw);
      if (o != Outcome::Described) {
        // Copied, because the name points into `h`, which ends with this call.
        failed_entry = std::string(local.name);
        return o;
      }
    }
    at = local.entry.data_offset + local.entry.packed_size;
  }
}

}  // namespace archives::arj
