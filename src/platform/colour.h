// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Colour mode is off when NO_COLOR is set and not empty, or when the terminal
// cannot show colours; on otherwise.
bool decide_colour_mode(bool terminal_has_colours);

}  // namespace platform
