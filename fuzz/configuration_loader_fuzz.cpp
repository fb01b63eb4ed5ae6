// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as QORMGR.DAT: the loader must neither crash nor hang.

#include <cstdint>
#include <cstdlib>

#include "config/configuration.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFile file("QORMGR.DAT");
  file.write(data, size);
  config::LoadResult r = config::load_configuration(file.path());
  if (!r.setup_needed) {
    if (r.areas.count() < 0 || r.areas.count() > config::kMaxAreas) std::abort();
    for (int i = 1; i <= r.areas.count(); ++i)
      if (r.areas[i].name.size() > 44 || r.areas[i].list_file_name.size() > 12) std::abort();
  }
  return 0;
}
