// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hold folder: files that arrived and were not listed (a damaged
// archive, a virus found, a duplicate, a file echo's refused file), kept with
// the reason in the folder's own descriptions file, never deleted. The sysop
// may make it an area and move a file back with option 5.

#include <ctime>
#include <string>

namespace fileops {

struct HoldFolder {
  std::string dos_dir;   // as the settings give it: "HOLD\"
  std::string host_dir;  // where it is on the host
};

// The board's hold folder: hold_dir, a DOS path like an area's (a relative
// one in the board's base path). Throws DosError when its drive is not mapped.
HoldFolder hold_folder(const std::string& hold_dir, const std::string& base_path);

// Moves the file to `to` without ever replacing a file there: a rename, or
// across file systems a copy with the file's time, checked byte for byte
// before the file leaves its place, so that at every moment the file is
// whole in one of the two places. False, and nothing moved, when `to` is
// taken. Throws DosError when it cannot be moved (it stays where it was).
bool move_file_to(const std::string& from, const std::string& to);

// Moves the file at host_path into the hold folder (made when first needed)
// under its own name or, when that is taken, a free name of the manager's
// (H0000001.ZIP and on, the extension kept), never replacing a file; then
// its entry ("NAME held DATE from FROM: REASON") is added to the folder's
// FILES.BBS (move_file_to). Returns the name it has there. Throws DosError
// when it cannot be moved (it then stays where it was).
std::string hold_file(const HoldFolder& hold, const std::string& host_path, const std::string& from,
                      const std::string& reason, std::time_t now = std::time(nullptr));

}  // namespace fileops
