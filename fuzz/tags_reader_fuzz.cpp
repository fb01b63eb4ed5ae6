// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as QORMGR.TAG: the reader must neither crash nor hang, and the
// tag spacing and name padding it reads fit in a short integer.

#include <cstdint>
#include <cstdlib>

#include "descriptions/tags.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFile file("QORMGR.TAG");
  file.write(data, size);
  descriptions::TagList tags = descriptions::load_tags(file.path());
  if (tags.spacing < -32768 || tags.spacing > 32767 || tags.padding < -32768 ||
      tags.padding > 32767)
    std::abort();
  return 0;
}
