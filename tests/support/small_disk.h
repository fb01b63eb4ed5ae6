// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real disk faults for tests: a small tmpfs mounted on a directory while the
// object lives (only root may mount; a test skips itself otherwise), and a
// child process that runs without root's power over permission bits.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class SmallDisk {
 public:
  // Mounts a tmpfs of `kilobytes` on `directory` (created when missing).
  SmallDisk(const std::string& directory, std::size_t kilobytes, bool read_only = false);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Why there is no disk, for the skip message.
  const std::string& why_not() const { return why_not_; }
  // Fills the disk with a file of that name until no byte more fits.
  void fill(const std::string& name) const;
  // Makes the mounted disk read-only, its files kept.
  bool remount_read_only() const;

 private:
  std::string directory_;
  bool mounted_ = false;
  std::string why_not_;
};

// Runs `body` in a child process and returns the child's exit status: 0 when
// body returned true, 1 when false, 2 when it threw. With `unprivileged`, a
// child of root first becomes the user "nobody", so that permission bits bind it.
int in_child(const std::function<bool()>& body, bool unprivileged = false);
// The same for a body that tells what it saw: its text comes back to the
// parent, so that the test compares it there and a failure shows it whole.
// A body that threw or could not start gives "(the child failed: <status>)".
std::string text_from_child(const std::function<std::string()>& body, bool unprivileged = false);

// Things that can stand where a file is expected without being one: a FIFO,
// a link to /dev/zero, a directory. `make` puts one at a path.
struct NotAFile {
  const char* what;
  std::function<void(const std::string&)> make;
};
std::vector<NotAFile> not_a_file_kinds();

}  // namespace testing_support
