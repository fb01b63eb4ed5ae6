// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace setup {

// Creates a ready demo board in `directory`: QORMGR.DAT, QORMGR.TAG,
// QORMGR.TRP and area directories with files and descriptions files. Refuses
// (returns false with a message, changing nothing) when QORMGR.DAT exists.
bool create_demo_board(const std::string& directory, std::string& message);

}  // namespace setup
