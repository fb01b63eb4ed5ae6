// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private directory (mode 0700) for what a merge must see but no caller
// may: the captured listing, the file that would be written. Removed with
// everything in it when it goes, and also when the run is ended by a signal
// meanwhile (terminate, interrupt, hang-up, a closed pipe, an abort). Its name,
// qormgr.PID.XXXXXX, carries the run's process id, so that a later run can
// remove what a killed one left behind.

#include <string>

#include "platform/file_io.h"

namespace batch {

class ScratchDir {
 public:
  // In scratch_root() (see scratch_root.h); throws DosError when it cannot be made.
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  int slot_ = -1;  // where an ending signal finds the path
};

void write_bytes(const std::string& host_path, const std::string& bytes);

}  // namespace batch
