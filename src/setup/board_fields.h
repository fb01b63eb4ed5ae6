// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the board settings file that the working settings screen
// shows after the QORMGR.DAT fields: yes-or-no ones, the layout of a
// FILE_ID.DIZ and numbers of days.

#include <optional>
#include <string>
#include <vector>

#include "config/board_settings.h"

namespace setup {

struct BoardField {
  const char* label;
  const char* help;
  bool config::BoardSettings::*flag = nullptr;
  config::DizLayout config::BoardSettings::*layout = nullptr;  // in place of flag
  int config::BoardSettings::*days = nullptr;                  // a number of days, likewise
};

extern const std::vector<BoardField> kBoardWorkingFields;

// "Y" or "N"; "JOINED" or "LINES"; the number of days.
std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field);

// Y, N, YES or NO; J, L, JOINED or LINES; in any case; or a number of days.
// Returns the message when the value is refused.
std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed);

}  // namespace setup
