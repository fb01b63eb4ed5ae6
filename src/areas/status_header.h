// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/area_list.h"
#include "screen/console.h"

namespace areas {

inline constexpr int kUploadsSelection = 7;

// With no areas at all there is no active area, and area 0, which the status
// header then names, is "BBS File Areas Not Assigned Yet". Applied where the
// area list is loaded.
void settle_empty_area_list(config::AreaList& areas, int& active_area);

// The status header naming the area the next action works on: the uploads
// area while option 7 runs, the active area otherwise. A number that names no
// area in the list is shown as area 0.
void status_header(screen::Console& con, const config::AreaList& areas, int active_area,
                   int uploads_area, int menu_selection);

}  // namespace areas
