// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an ARJ archive, and as the coded data of each method: the
// reader must neither crash nor hang, and what it gives must be whole.
//
// Every header's CRC is made right first, so that the fuzzer reaches the
// fields behind it rather than only the check.

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archives/arj_decoder.h"
#include "archives/arj_reader.h"

namespace {

void make_header_crcs_right(std::string& bytes) {
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) != 0x60 ||
        static_cast<unsigned char>(bytes[i + 1]) != 0xEA)
      continue;
    const std::size_t size = static_cast<unsigned char>(bytes[i + 2]) |
                             static_cast<std::size_t>(static_cast<unsigned char>(bytes[i + 3]))
                                 << 8;
    if (size == 0 || size > 2600 || i + 4 + size + 4 > bytes.size()) continue;
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + i + 4), static_cast<uInt>(size));
    for (int k = 0; k < 4; ++k)
      bytes[i + 4 + size + k] = static_cast<char>((crc >> (8 * k)) & 0xff);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxBytes = 64 * 1024;
  const archives::Deadline deadline{std::chrono::steady_clock::now() + std::chrono::seconds(5)};

  std::string bytes(reinterpret_cast<const char*>(data), size);
  make_header_crcs_right(bytes);
  const archives::arj::ReadAt read_at = [&bytes](std::uint64_t offset, char* into,
                                                 std::size_t n) -> std::size_t {
    if (offset >= bytes.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, bytes.size() - offset);
    std::memcpy(into, bytes.data() + offset, got);
    return got;
  };
  const archives::arj::Listing listing = archives::arj::list_description_entries(read_at, deadline);
  for (const auto& entry : {listing.diz, listing.sdi}) {
    if (!entry) continue;
    std::string raw;
    if (archives::arj::read_entry(read_at, *entry, kMaxBytes, deadline, raw) ==
            archives::Outcome::Described &&
        raw.size() != entry->size)
      std::abort();
  }

  // The bytes after the first three as coded data: the first byte picks the
  // method, the next two give the size.
  if (size >= 3) {
    const int method = data[0] % 4 + 1;
    const std::size_t expanded = data[1] | static_cast<std::size_t>(data[2]) << 8;
    std::string out;
    const auto result = archives::arj::expand(
        method, std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), expanded,
        deadline, out);
    if (result == archives::arj::Expanded::Whole && out.size() != expanded) std::abort();
  }
  return 0;
}
