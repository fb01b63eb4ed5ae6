#include "app/area_options.h"

#include "config/area_selection.h"
#include "config/configuration.h"

namespace app {

Step choose_active_area(State& st) {
  config::AreaChoice choice = config::select_area(st, config::AreaPurpose::Active);
  if (choice.exited) return Step::MainMenu;
  st.active_area = choice.area;
  return Step::ReadActive;
}

Step choose_uploads_area(State& st) {
  config::AreaChoice choice = config::select_area(st, config::AreaPurpose::Uploads);
  st.menu_selection = 0;
  if (choice.exited) return Step::MainMenu;
  st.uploads_area = choice.area;
  config::save_uploads_area(config::configuration_path(), st.uploads_area);
  return Step::MainMenu;
}

}  // namespace app
