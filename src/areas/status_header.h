// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/area_list.h"
#include "screen/console.h"

namespace areas {

inline constexpr int kUploadsSelection = 7;

// The status header naming the area the next action works on: the uploads
// area while option 7 runs, the active area otherwise. With no areas at all
// the active area becomes 0 and area 0 is named "BBS File Areas Not Assigned Yet".
void status_header(screen::Console& con, config::AreaList& areas, int& active_area,
                   int uploads_area, int menu_selection);

}  // namespace areas
