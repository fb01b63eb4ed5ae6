// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a descriptions file: the reader must neither crash nor hang,
// and what it writes back must read back as the same lines.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "descriptions/descriptions_file.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFile file("FILES.BBS");
  file.write(data, size);
  descriptions::LineList list;
  descriptions::read_descriptions(file.path(), list);
  descriptions::write_descriptions(file.path(), list);
  descriptions::LineList again;
  descriptions::read_descriptions(file.path(), again);
  // Lines holding a CR after a bare LF read back differently; everything else
  // must come back, but for a last empty or single-space line, which every
  // read drops once more.
  bool comparable = true;
  for (const auto& line : list.lines())
    if (line.find('\r') != std::string::npos) comparable = false;
  for (const auto& line : list.kept())
    if (line.find('\r') != std::string::npos) comparable = false;
  std::vector<std::string> all = list.lines(), back = again.lines();
  all.insert(all.end(), list.kept().begin(), list.kept().end());
  back.insert(back.end(), again.kept().begin(), again.kept().end());
  if (back.size() + 1 == all.size() && (all.back().empty() || all.back() == " ")) all.pop_back();
  if (comparable && back != all) std::abort();
  return 0;
}
