// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a command line of the interpreter, run on a scratch directory
// that drive C: maps to: DIR, DEL, COPY, RENAME, MD and redirection must
// neither crash nor hang. Lines that name a parent directory ("..") are left
// out, as they could reach files outside the scratch directory.

#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/interpreter.h"
#include "fuzz/scratch_file.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

// A small area, made anew for every input.
const std::string& fresh_board() {
  static const std::string dir = fuzz::scratch_directory() + "/board";
  ::nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/FILES").c_str(), 0755);
  for (const char* name : {"board/FILES/FOO.ZIP", "board/FILES/LongFileName.txt",
                           "board/FILES/readme", "board/FILES.BBS"})
    fuzz::ScratchFile(name).write(reinterpret_cast<const std::uint8_t*>("data\r\n"), 6);
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  if (line.find("..") != std::string_view::npos) return 0;
  const std::string& board = fresh_board();
  if (::chdir(board.c_str()) != 0) std::abort();
  platform::set_drive_map(platform::DriveMap::parse("C=" + board));
  std::size_t output = 0;
  try {
    dos::run_builtin_command(
        line, [&](std::string_view s) { output += s.size(); },
        [&](std::string_view s) { output += s.size(); });
  } catch (const platform::DosError&) {
    // A redirection that cannot be made is thrown with its code.
  }
  return 0;
}
