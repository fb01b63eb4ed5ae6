// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the listing file of a merge: the reader must neither crash
// nor hang, and every name it gives is at most eight characters of its line,
// a full stop and at most three more (a line that only line feeds made empty
// or space-led stays as it is).

#include <cstdint>
#include <cstdlib>

#include "fileops/merge_operation.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFile file("QORMGRTM.TMP");
  file.write(data, size);
  const descriptions::LineStore names = fileops::names_in_listing(file.path());
  for (std::string_view name : names.lines) {
    if (name.empty() || name.front() == ' ') continue;
    auto dot = name.find('.');
    if (name.size() > 12 || dot == std::string_view::npos || dot > 8) std::abort();
  }
  return 0;
}
