// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Phase 2 of the cleaning for names alone (descriptions/dos_name_key.h): a
// listed name or a bare entry goes only when another entry names the same
// file (its name, in any case), not when another line merely begins with its
// text (A.B stays beside A.BAT, README. beside README.TXT). Of names alone
// that name one file and no entry describes, one stays: one of the file's
// (the last) rather than a listed one.

#include <cstdint>
#include <vector>

#include "descriptions/tags.h"
#include "fileops/merge_rules.h"

namespace fileops {

enum class NameFate : std::uint8_t {
  NotAName,  // an entry with a description, a comment line, an empty line
  Stays,
  Goes,
};

// For each text, its fate. `alone[i]` tells whether text i may stand as a
// name alone (a block of several lines never does); empty means each text
// that holds no blank does.
std::vector<NameFate> name_fates(const Lines& texts, const descriptions::TagList& tags,
                                 const ListedNames* listed, const std::vector<bool>& alone = {});

}  // namespace fileops
