// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ARJ archives written at test time by the arj program (Debian package arj).

#include <string>
#include <vector>

#include "support/archive_maker.h"

namespace testing_support {

// Whether the arj program is on PATH; the message for a test that needs it.
bool have_arj();
extern const char* const kArjMissing;

// Writes the entries' files under `dir` (a name ending in "/" is a folder),
// then runs `arj a <switches> NAME.ARJ <entry names>` there; returns the
// archive's path. The archive holds the entries in their order. A failure of
// arj is thrown with what it printed.
std::string make_arj(const std::string& dir, const std::string& archive_name,
                     const std::vector<ArchiveEntry>& entries,
                     const std::vector<std::string>& switches = {});

}  // namespace testing_support
