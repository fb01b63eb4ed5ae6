// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes that no coder shrinks, the same for the same seed: an archive entry's
// data that compression leaves as it is.

#include <cstddef>
#include <random>
#include <string>

namespace testing_support {

inline std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

}  // namespace testing_support
