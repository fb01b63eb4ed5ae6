#pragma once
// Options 1 and 7: choosing the active area and the uploads area.

#include "app/state.h"
#include "app/step.h"

namespace app {

Step choose_active_area(State& st);
Step choose_uploads_area(State& st);

}  // namespace app
