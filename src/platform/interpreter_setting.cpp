// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/interpreter_setting.h"

#include <cstdlib>

namespace platform {

// Looks COMSPEC up with no caching and hands back its own copy of the value.
std::optional<std::string> comspec() {
  const char* value = std::getenv("COMSPEC");
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace platform
