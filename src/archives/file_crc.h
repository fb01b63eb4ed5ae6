// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CRC-32 of a whole file, as archives and file echoes give it.

#include <cstdint>
#include <string>

namespace archives {

// Read in pieces, never through a link. Throws DosError when the file
// cannot be opened or read.
std::uint32_t crc32_of_file(const std::string& host_path);

}  // namespace archives
