// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Archives that expand to gigabytes before their FILE_ID.DIZ, made in a
// moment: the zeros are a deflate run of one mebibyte, repeated.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A tar whose first entry holds `mib_of_zeros` MiB of zeros and whose second
// is FILE_ID.DIZ with `diz`, gzipped; then gzipped again `more_gzip` times.
std::string zero_bomb_tar_gz(std::uint64_t mib_of_zeros, const std::string& diz, int more_gzip = 0);

// A ZIP whose first entry is `mib_of_zeros` MiB of zeros, deflated, and whose
// second is FILE_ID.DIZ with `diz`, stored. Streamed, it is written as a
// program writes to a pipe: sizes after the data, and no central directory.
std::string zero_bomb_zip(std::uint64_t mib_of_zeros, const std::string& diz, bool streamed);

// A RAR archive (the form before 5.0) of stored entries; solid or not by its
// main header (the entries carry no solid flag of their own, which stored
// entries may not).
struct RarEntry {
  std::string name;
  std::string bytes;
};
std::string stored_rar(const std::vector<RarEntry>& entries, bool solid);

std::string gzip_bytes(const std::string& bytes);
std::string xz_bytes(const std::string& bytes);

}  // namespace testing_support
