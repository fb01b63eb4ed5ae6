// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/trap_lines.h"

#include "platform/file_io.h"
#include "platform/record_file.h"
#include "platform/text_file.h"

namespace config {

// Reads the trap lines into a fixed array and writes them back, one line to a slot. Slots the file
// has no line for stay empty strings, and the write puts out empty slots too, so each prefix keeps
// its position.
TrapLines read_trap_lines(const std::string& host_path, bool* cut) {
  { platform::RecordFile create(host_path); }
  TrapLines traps;
  bool went_on = false;
  auto lines =
      platform::read_lines_of_start(host_path, traps.size(), platform::kSmallFileBytes, went_on);
  if (cut) *cut = went_on;
  for (std::size_t i = 0; i < lines.size(); ++i) traps[i] = lines[i];
  return traps;
}

void write_trap_lines(const std::string& host_path, const TrapLines& traps) {
  platform::SafeFileWriter file(host_path);
  for (const std::string& line : traps) file.write_line(line);
  file.commit();
}

}  // namespace config
