// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/area_entry_rule.h"

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace fileops {

descriptions::EntryRule area_entry_rule(const config::Area& area, const std::string& base_path,
                                        const descriptions::TagList& tags) {
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags);
  // The folder is looked up only when a line's kind depends on its files.
  rule.files = descriptions::AreaFiles([dos = config::files_directory_path(area, base_path)] {
    try {
      return descriptions::names_in_directory(platform::resolve(dos));
    } catch (const platform::DosError&) {
      return std::vector<std::string>();
    }
  });
  return rule;
}

}  // namespace fileops
