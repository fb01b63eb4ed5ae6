// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the setup program's three files (QORMGR.DAT, QORMGR.TAG and
// QORMGR.TRP, split by the two lengths the input begins with): the loader
// must neither crash nor hang, and what it saves loads back with the same
// area records and the same bytes after them.

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_file.h"
#include "setup/setup_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::size_t dat = std::min<std::size_t>(data[0] | (data[1] << 8), size - 4);
  std::size_t tag = std::min<std::size_t>(data[2] | (data[3] << 8), size - 4 - dat);
  const std::uint8_t* p = data + 4;
  static const std::string board = [] {
    std::string d = fuzz::scratch_directory() + "/setup";
    ::mkdir(d.c_str(), 0755);
    return d;
  }();
  fuzz::ScratchFile("setup/QORMGR.DAT").write(p, dat);
  fuzz::ScratchFile("setup/QORMGR.TAG").write(p + dat, tag);
  fuzz::ScratchFile("setup/QORMGR.TRP").write(p + dat + tag, size - 4 - dat - tag);

  setup::SetupData loaded = setup::load_setup(board);
  setup::save_setup(board, loaded);
  setup::SetupData again = setup::load_setup(board);
  if (again.records.areas != loaded.records.areas || again.records.tail != loaded.records.tail ||
      again.is_new)
    std::abort();
  return 0;
}
