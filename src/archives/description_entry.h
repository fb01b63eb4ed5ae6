// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which entry of an archive holds the uploader's description, and what its
// bytes give.

#include <string_view>

#include "archives/file_description.h"
#include "platform/ascii.h"

namespace archives {

// 1 for FILE_ID.DIZ, 2 for DESC.SDI, 0 for any other entry, also for one in
// a folder (a name with a / or \ in it past a leading "./"). Names match in
// any case.
inline int description_rank(std::string_view path) {
  if (path.starts_with("./")) path.remove_prefix(2);
  if (path.find_first_of("/\\") != std::string_view::npos) return 0;
  auto same = [path](std::string_view upper) {
    if (path.size() != upper.size()) return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (platform::upper_ascii(path[i]) != upper[i]) return false;
    }
    return true;
  };
  return same("FILE_ID.DIZ") ? 1 : same("DESC.SDI") ? 2 : 0;
}

// The cleaned text of the entry's bytes; NoDescription when that is empty or
// a placeholder.
Description described(std::string_view raw);

}  // namespace archives
