// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a drive map (QORMGR_DRIVES, up to the first line feed) and a
// DOS path: the resolver must neither crash nor hang, and a path on a drive
// mapped to the scratch directory stays inside it unless it climbs out by "..".

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_file.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace {

// A few host names of the kinds the resolver matches: other case, long names
// under their short alias, a subdirectory.
const std::string& board() {
  static const std::string dir = [] {
    const std::string d = fuzz::scratch_directory();
    ::mkdir((d + "/Files").c_str(), 0755);
    for (const char* name : {"/Files/LongFileName.txt", "/Files/lower.zip", "/FILES.BBS"})
      fuzz::ScratchFile(name + 1).write(reinterpret_cast<const std::uint8_t*>("x"), 1);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto lf = input.find('\n');
  std::string_view mapping = input.substr(0, lf);
  std::string_view path = lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1);

  platform::set_drive_map(platform::DriveMap::parse(mapping));
  try {
    if (platform::resolve(path).empty()) std::abort();
  } catch (const platform::DosError& e) {
    if (e.code() != platform::code::kFileNotFound && e.code() != platform::code::kDiskNotReady)
      std::abort();
  }

  platform::set_drive_map(platform::DriveMap::parse("C=" + board()));
  std::string on_c = "C:\\" + std::string(path);
  if (on_c.find("..") == std::string::npos) {
    std::string host = platform::resolve(on_c);
    if (host.compare(0, board().size(), board()) != 0) std::abort();
  }
  std::string dir = platform::dos_directory_part(path);
  if (dir.size() > path.size()) std::abort();
  return 0;
}
