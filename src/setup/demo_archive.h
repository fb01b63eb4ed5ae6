// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small ZIP archive for the demo board, written with libarchive.

#include <string>
#include <vector>

namespace setup {

struct DemoArchiveMember {
  std::string name;
  std::string bytes;
};

// Writes a ZIP archive of `members` at host_path. Throws DosError when it
// cannot be written.
void write_demo_zip(const std::string& host_path, const std::vector<DemoArchiveMember>& members);

}  // namespace setup
