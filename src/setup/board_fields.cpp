#include "setup/board_fields.h"

namespace setup {

const std::vector<BoardField> kBoardWorkingFields = {
    {"Descriptions of new files from FILE_ID.DIZ",
     "Y: the merge describes a new archive by the FILE_ID.DIZ or DESC.SDI inside it;  N: by its "
     "name alone",
     &config::BoardSettings::diz_descriptions},
    {"DOS names for new long-named files",
     "Y: the merge renames a new file whose name DOS cannot show to an 8.3 name, the long name "
     "becoming its description;  N: it keeps its name",
     &config::BoardSettings::give_dos_names},
};

std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field) {
  return settings.*field.flag ? "Y" : "N";
}

std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed) {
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
