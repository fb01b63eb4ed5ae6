// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file areas: the paged list of the area records, and the screen of one area.

#include "setup/session.h"

namespace setup {

// The list, until the sysop returns with F1.
void edit_areas(Session& s);

}  // namespace setup
