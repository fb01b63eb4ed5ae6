// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/area_entry_rule.h"

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace fileops {

descriptions::EntryRule area_entry_rule(const config::Area& area, const std::string& base_path,
                                        const descriptions::TagList& tags) {
  std::string host;
  try {
    host = platform::resolve(config::files_directory_path(area, base_path));
  } catch (const platform::DosError&) {
  }
  return descriptions::entry_rule_in(host, tags);
}

}  // namespace fileops
