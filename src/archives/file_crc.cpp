// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/file_crc.h"

#include <zlib.h>

#include "platform/file_io.h"

namespace archives {

// Carries zlib's running CRC-32 from one piece to the next, so the file is not held in memory
// whole; an empty file gives 0.
std::uint32_t crc32_of_file(const std::string& host_path) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  platform::read_in_pieces(host_path, [&](std::string_view piece) {
    crc =
        ::crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  });
  return static_cast<std::uint32_t>(crc);
}

}  // namespace archives
