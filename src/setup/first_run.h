// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first run on a board without a configuration: the two names the
// manager shows on its main menu are asked for before the setup menu.

#include "setup/session.h"

namespace setup {

// Asks for the board's name and the sysop's name, each checked as the BBS
// and sysop names screen checks it. ENTER alone leaves a name empty; F1 goes
// to the menu with the names not yet asked left as they are.
void ask_first_names(Session& s);

}  // namespace setup
