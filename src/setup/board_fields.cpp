// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/board_fields.h"

#include "platform/ascii.h"

namespace setup {

// Describes the editable board settings as rows of a table and converts each between its stored
// form and the text on the screen. The member pointer that a row sets decides how its value is
// shown and parsed, so a row needs exactly one of flag, layout and days. Both functions work on
// the BoardSettings they are given, and a refused text leaves it unchanged.
const std::vector<BoardField> kBoardWorkingFields = {
    {"Descriptions of new files from FILE_ID.DIZ",
     "Y: the merge describes a new archive by the FILE_ID.DIZ or DESC.SDI inside it;  N: by its "
     "name alone",
     &config::BoardSettings::diz_descriptions},
    {"Layout of a FILE_ID.DIZ of many lines",
     "JOINED: all its lines on the entry's one line;  LINES: the first on the entry's line, "
     "each further one on a continuation line under it",
     nullptr, &config::BoardSettings::diz_layout},
    {"DOS names for new long-named files",
     "Y: the merge renames a new file whose name DOS cannot show to an 8.3 name, the long name "
     "becoming its description;  N: it keeps its name",
     &config::BoardSettings::give_dos_names},
    {"Days of the new-files list",
     "how many days back qormgr new-files lists the files that changed, when the run names "
     "none; 0 lists today's",
     nullptr, nullptr, &config::BoardSettings::new_files_days},
};

std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field) {
  if (field.layout) return platform::upper_ascii(config::diz_layout_word(settings.*field.layout));
  if (field.days) return std::to_string(settings.*field.days);
  // With neither layout nor days set, the row must have a flag: a null member pointer may not be
  // followed.
  return settings.*field.flag ? "Y" : "N";
}

std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed) {
  // Days go first because days_value judges the text as typed; the words below are compared in
  // upper case, so "lines" selects Lines.
  if (field.days) {
    auto days = config::days_value(typed);
    if (!days)
      return std::string(field.label) + " must be a number from 0 to " +
             std::to_string(config::kMostNewFilesDays) + ".";
    settings.*field.days = *days;
    return std::nullopt;
  }
  const std::string value = platform::upper_ascii(typed);
  if (field.layout) {
    if (value == "J" || value == "JOINED") {
      settings.*field.layout = config::DizLayout::Joined;
    } else if (value == "L" || value == "LINES") {
      settings.*field.layout = config::DizLayout::Lines;
    } else {
      // An empty text, which a reply of spaces gives, matches no word and is refused here, as it
      // is for a flag.
      return std::string(field.label) + " must be JOINED or LINES.";
    }
  } else if (value == "Y" || value == "YES") {
    settings.*field.flag = true;
  } else if (value == "N" || value == "NO") {
    settings.*field.flag = false;
  } else {
    return std::string(field.label) + " must be Y or N.";
  }
  return std::nullopt;
}

}  // namespace setup
