// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private directory (mode 0700, under $TMPDIR or /tmp) for what a dry run
// must see but no caller may: the captured listing, the file that would be
// written. Removed with everything in it when it goes.

#include <string>

namespace batch {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Whether two files hold the same bytes, read a piece at a time; a file that
// cannot be read is not the same as any.
bool same_bytes(const std::string& host_a, const std::string& host_b);
void write_bytes(const std::string& host_path, const std::string& bytes);

}  // namespace batch
