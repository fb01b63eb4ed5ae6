// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as QORMGR.TRP: the reader must neither crash nor hang, and keeps
// the first lines of the file in order.

#include <cstdint>
#include <cstdlib>

#include "config/trap_lines.h"
#include "fuzz/scratch_file.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFile file("QORMGR.TRP");
  file.write(data, size);
  config::TrapLines traps = config::read_trap_lines(file.path());
  std::vector<std::string> lines = platform::read_lines(file.path(), traps.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (traps[i] != lines[i]) std::abort();
  return 0;
}
