// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS paths ("C:\BBS\FILES\FOO.ZIP", "\BBS\GAMES\", "FILES.BBS") on the host
// file system. Drive letters map through QORMGR_DRIVES ("C=/srv/bbs;A=/media/floppy");
// C: is "/" unless mapped. A path without a drive is relative to the current
// directory, or to the root of C: when it begins with a separator.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DriveMap {
 public:
  static DriveMap from_environment();
  static DriveMap parse(std::string_view mapping);

  // Host directory of a drive letter, or empty when the letter has no mapping.
  std::string root(char letter) const;

 private:
  std::map<char, std::string> roots_;
};

// Sets the drive map every later resolve() uses (tests and start-up).
void set_drive_map(DriveMap map);
const DriveMap& drive_map();

// Host path of a DOS path. Each component that exists under another case, or
// under its short name, resolves to the existing host name; components that do
// not exist are kept as written. Where two host entries answer to one
// component, the one of exactly that name, else the first by host name, is
// taken. A drive without a mapping throws 53, a drive mapped to a missing
// directory throws 71. A trailing separator is dropped.
std::string resolve(std::string_view dos_path);

// Whether a directory is at the DOS path (false also when the path cannot
// be resolved: a drive without a mapping).
bool is_dos_directory(const std::string& dos_path);

// The same for the command interpreter, which must never reach a file the
// sysop did not name: a component that a DOS name makes reach its short name
// only, and nothing at all (no host path) when two host entries answer to
// one component.
std::optional<std::string> resolve_one(std::string_view dos_path);

// Host path of `name` in the host directory `dir`: an existing entry of that
// name in another case, or under its DOS alias, is the one used.
std::string host_path_in(const std::string& dir, const std::string& name);

// Joins a DOS directory ("C:\BBS\" or "C:\BBS") and a name into a DOS path.
std::string dos_join(std::string_view dir, std::string_view name);

// Directory part of a DOS path: up to and including its last separator.
std::string dos_directory_part(std::string_view dos_path);

bool is_separator(char c);

}  // namespace platform
