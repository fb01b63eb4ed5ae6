#include "setup/board_fields.h"

namespace setup {

const std::vector<BoardField> kBoardWorkingFields = {
    {"Descriptions of new files from FILE_ID.DIZ",
     "Y: the merge describes a new archive by the FILE_ID.DIZ or DESC.SDI inside it;  N: by its "
     "name alone",
     &config::BoardSettings::diz_descriptions},
    {"Days of the new-files list",
     "how many days back qormgr new-files lists the files that changed, when the run names "
     "none; 0 lists today's",
     nullptr, &config::BoardSettings::new_files_days},
};

std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field) {
  if (field.days) return std::to_string(settings.*field.days);
  return settings.*field.flag ? "Y" : "N";
}

std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed) {
  if (field.days) {
    auto days = config::days_value(typed);
    if (!days)
      return std::string(field.label) + " must be a number from 0 to " +
             std::to_string(config::kMostNewFilesDays) + ".";
    settings.*field.days = *days;
    return std::nullopt;
  }
  std::string value = typed;
  for (char& c : value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (value == "Y" || value == "YES") {
    settings.*field.flag = true;
  } else if (value == "N" || value == "NO") {
    settings.*field.flag = false;
  } else {
    return std::string(field.label) + " must be Y or N.";
  }
  return std::nullopt;
}

}  // namespace setup
