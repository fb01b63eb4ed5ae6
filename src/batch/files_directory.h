// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An area's files directory as the check reads it: the directory once, one
// stat an entry. It answers the two questions the check asks of it: which
// names a DIR listing of it gives a merge, and whether an entry's name
// reaches a file in it as a DOS path would.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dos_names.h"

namespace batch {

class FilesDirectory {
 public:
  // Reads the host directory; an entry that cannot be looked at is left out,
  // as DIR leaves it out.
  explicit FilesDirectory(const std::string& host_dir);

  // The names the merge takes from a DIR listing of the directory, in the
  // listing's order: files and subdirectories, "NAME.EXT" (a name without an
  // extension ends in "."), the listing file itself left out.
  const std::vector<std::string>& listed() const { return listed_; }

  // Every entry of the directory as platform::dos_view() gives it, for
  // findings on the host names themselves.
  const std::vector<platform::DosEntry>& entries() const { return entries_; }

  // Whether the name, typed in capitals as the check keys entries, reaches a
  // regular file: its host name in any case, or its DOS short name.
  bool has_file(std::string_view typed_name) const;

 private:
  std::vector<platform::DosEntry> entries_;
  std::vector<std::string> listed_;
  std::unordered_set<std::string> host_names_;   // regular files' host names in capitals
  std::unordered_set<std::string> short_names_;  // regular files' DOS names
};

}  // namespace batch
