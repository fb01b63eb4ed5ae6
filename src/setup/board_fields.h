// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the board settings file that the working settings screen
// shows after the QORMGR.DAT fields: yes-or-no ones, and the layout of a
// FILE_ID.DIZ.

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
};

extern const std::vector<BoardField> kBoardWorkingFields;

// "Y" or "N"; "JOINED" or "LINES".
std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field);

// Y, N, YES or NO; J, L, JOINED or LINES; in any case. Returns the message
// when the value is refused.
std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed);

}  // namespace setup
