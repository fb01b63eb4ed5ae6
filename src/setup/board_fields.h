// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yes-or-no settings of the board settings file that the working
// settings screen shows after the QORMGR.DAT fields.

#include <optional>
#include <string>
#include <vector>

#include "config/board_settings.h"

namespace setup {

struct BoardField {
  const char* label;
  const char* help;
  bool config::BoardSettings::*flag;
};

extern const std::vector<BoardField> kBoardWorkingFields;

// "Y" or "N".
std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field);

// Y, N, YES or NO in any case; returns the message when the value is refused.
std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed);

}  // namespace setup
