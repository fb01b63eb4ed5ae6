// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Archives written at test time with libarchive's writer.

#include <string>
#include <vector>

namespace testing_support {

enum class ArchiveForm { Zip, SevenZip, TarGz };

struct ArchiveEntry {
  std::string name;  // a name ending in "/" is a folder
  std::string bytes;
};

struct ArchiveOptions {
  std::string passphrase;  // a ZIP's entries encrypted with it when not empty
};

void make_archive(const std::string& path, ArchiveForm form,
                  const std::vector<ArchiveEntry>& entries, const ArchiveOptions& options = {});

}  // namespace testing_support
