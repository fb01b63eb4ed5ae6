// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files a file is written to before it replaces the old one:
// "." + the file's name + "." + six letters or digits, in the file's own
// directory. A writer holds a lock on its temporary file while it writes, so
// a temporary file nobody holds is a leftover of a run that was killed.

#include <string>

namespace platform {

struct TempFile {
  int fd = -1;
  std::string path;
};

// Creates a new temporary file for `target` (a host path) and locks it;
// throws DosError.
TempFile create_temp_for(const std::string& target);

// Removes the leftover temporary files of `target`: files of exactly the
// temporary form for its name that no running writer holds. Never any other
// file; failures are passed over.
void remove_leftover_temps(const std::string& target);

// Syncs the directory that holds `path`, so that a rename in it lasts.
void sync_directory_of(const std::string& path);

}  // namespace platform
