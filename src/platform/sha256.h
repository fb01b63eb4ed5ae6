// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 of a byte string, for names that must not collide by chance.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// The hash of the regular file's bytes, read in pieces, never through a
// link. Throws DosError when it cannot be opened or read.
std::array<std::uint8_t, 32> sha256_of_file(const std::string& host_path);

// The same over bytes that come in pieces.
class Sha256 {
 public:
  void update(std::string_view bytes);
  std::array<std::uint8_t, 32> finish();

 private:
  std::uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  unsigned char block_[64];
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace platform
