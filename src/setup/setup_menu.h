// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The setup program's menu: the screens of the settings, saving, and leaving
// (with the manager started at once when the sysop asks for it).

#include "setup/session.h"

namespace setup {

// Loads the board, runs the menu until the sysop leaves; returns the exit
// status. Does not return when the manager is started in its place.
int run_setup(Session& s);

}  // namespace setup
