// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colour.h"

#include <cstdlib>

namespace platform {

bool decide_colour_mode(bool terminal_has_colours) {
  const char* no_color = std::getenv("NO_COLOR");
  // Only emptiness counts, not the value: NO_COLOR=0 also turns colours off.
  if (no_color && *no_color) return false;
  return terminal_has_colours;
}

}  // namespace platform
