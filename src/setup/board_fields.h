#pragma once
// The settings of the board settings file that the working settings screen
// shows after the QORMGR.DAT fields: yes-or-no ones and numbers of days.

#include <optional>
#include <string>
#include <vector>

#include "config/board_settings.h"

namespace setup {

struct BoardField {
  const char* label;
  const char* help;
  bool config::BoardSettings::*flag;
  int config::BoardSettings::*days = nullptr;  // a number of days instead of a flag
};

extern const std::vector<BoardField> kBoardWorkingFields;

// "Y" or "N", or the number.
std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field);

// Y, N, YES or NO in any case, or a number of days; returns the message
// when the value is refused.
std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed);

}  // namespace setup
