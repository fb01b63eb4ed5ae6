// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the check finds in a descriptions file's lines on their own, without
// the files directory: lines too wide for the entry editor, UTF-8 text, and
// continuation lines at the top that continue no entry.

#include <cstddef>
#include <optional>

#include <string_view>
#include <utility>
#include <vector>
#include "descriptions/blocks.h"

namespace batch {

// The most characters a line of the entry editor holds.
inline constexpr std::size_t kWidestLine = 230;

// Whether the line holds UTF-8 text, which the board's code page would show
// as other characters. The whole line must be well-formed UTF-8, and at
// least one of its multi-byte characters a letter or a punctuation mark
// that is more than a pair of the code page's drawing characters: a box
// corner beside a line (0xC4 0xBF, "─┐") is well-formed UTF-8 too, but art,
// and tree lines or a "×" written in UTF-8 are decoration, not text. So a
// line whose only such letters are ones like "ö" (0xC3 0xB6, "├╢") is not
// taken for UTF-8.
bool holds_utf8_text(std::string_view line);

// The first and last line (counted from 1) of the continuation lines (lines
// continue an entry, descriptions/blocks.h) at the top of the file, above every entry
// and comment line; empty lines among them are passed over. Nothing when the
// file begins with an entry or a comment line.
std::optional<std::pair<std::size_t, std::size_t>> leading_block(
    const std::vector<std::string_view>& lines, const descriptions::EntryRule& rule);

}  // namespace batch
