// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/area_options.h"

#include "areas/area_selection.h"
#include "config/configuration.h"

namespace app {

// Each option runs the area picker and turns its result into the next step; an exited choice goes
// back to the main menu before an area is stored.
Step choose_active_area(State& st) {
  areas::AreaChoice choice = areas::select_area(st, areas::AreaPurpose::Active);
  if (choice.exited) return Step::MainMenu;
  st.active_area = choice.area;
  return Step::ReadActive;
}

Step choose_uploads_area(State& st) {
  areas::AreaChoice choice = areas::select_area(st, areas::AreaPurpose::Uploads);
  // Reset before the exit test, so both ways out clear it.
  st.ui.menu_selection = 0;
  if (choice.exited) return Step::MainMenu;
  st.uploads_area = choice.area;
  config::save_uploads_area(config::configuration_path(), st.uploads_area);
  return Step::MainMenu;
}

}  // namespace app
