// SPDX-License-Identifier: GPL-3.0-or-later
#include "areas/status_header.h"

namespace areas {

void settle_empty_area_list(config::AreaList& areas, int& active_area) {
  if (areas.count() >= 1) return;
  active_area = 0;
  areas[0].name = "BBS File Areas Not Assigned Yet";
}

void status_header(screen::Console& con, const config::AreaList& areas, int active_area,
                   int uploads_area, int menu_selection) {
  con.highlight_colour();
  bool uploads = menu_selection == kUploadsSelection;
  int named = uploads ? uploads_area : active_area;
  std::string_view label = uploads ? "Uploaded File Area is: " : "The ACTIVE File Area is: ";
  // A stored number that names no area in the list is shown as area 0.
  std::string_view name =
      (named >= 1 && named <= areas.count()) ? areas[named].name : areas[0].name;
  std::string_view hint;
  if (active_area == 0) hint = areas.count() >= 1 ? " - Use Menu Option 1" : " - Use Menu Option 7";
  con.status_header(label, name, hint);
}

}  // namespace areas
