// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expands the data of one entry of an ARJ archive, in memory.
//
// Methods 1 to 3 are one coding: LZ77 over a 26 KiB window, the literals and
// match lengths and the match distances each coded with Huffman codes that
// come at the head of every block. Method 4 codes lengths and distances with
// fixed codes of a unary prefix and a binary rest, and literals as bytes.
// Bits are taken from the high bit of each byte down.

#include <cstddef>
#include <string>
#include <string_view>

#include "archives/archive_file.h"

namespace archives::arj {

enum class Expanded {
  Whole,   // out holds exactly `size` bytes
  Broken,  // the coded data cannot be what the encoder wrote
  OutOfTime,
};

// Expands `packed`, coded with `method` (1 to 4), into `size` bytes. The
// deadline is looked at now and then, so a block-heavy input cannot run on.
Expanded expand(int method, std::string_view packed, std::size_t size, const Deadline& deadline,
                std::string& out);

}  // namespace archives::arj
