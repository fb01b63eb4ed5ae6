// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sysop's own command interpreter. With COMSPEC set, every command line
// the manager gives (the DIR, DEL, COPY, RENAME and MD of its operations and
// option 9's line) goes to it as `$COMSPEC /C <line>` in place of the
// built-in interpreter.

#include <optional>
#include <string>

namespace platform {

// The program COMSPEC names; none when it is unset or empty. Read anew at
// every call, so that a change of the environment counts at once.
std::optional<std::string> comspec();

}  // namespace platform
