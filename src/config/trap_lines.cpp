// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/trap_lines.h"

#include "platform/record_file.h"
#include "platform/text_file.h"

namespace config {

TrapLines read_trap_lines(const std::string& host_path) {
  { platform::RecordFile create(host_path); }
  TrapLines traps;
  auto lines = platform::read_lines(host_path, traps.size());
  for (std::size_t i = 0; i < lines.size(); ++i) traps[i] = lines[i];
  return traps;
}

}  // namespace config
