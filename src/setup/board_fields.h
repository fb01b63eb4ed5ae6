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
  // A setting of text, in place of the above: how it is shown, and how a
  // typed value is taken (the refusal's message, or nothing).
  std::string (*show)(const config::BoardSettings&) = nullptr;
  std::optional<std::string> (*take)(config::BoardSettings&, const std::string&) = nullptr;
};

extern const std::vector<BoardField> kBoardWorkingFields;
// The board's files beyond the areas: its code page, the checks of new
// files, the hold folder, the file echoes' inbound; a screen of its own,
// reached from the working settings.
extern const std::vector<BoardField> kBoardFileFields;

// "Y" or "N"; "JOINED" or "LINES"; the number of days.
std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field);

// Y, N, YES or NO; J, L, JOINED or LINES; in any case; or a number of days.
// Returns the message when the value is refused.
std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed);

}  // namespace setup
