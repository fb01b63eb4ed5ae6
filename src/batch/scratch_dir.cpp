// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "batch/scratch_root.h"
#include "platform/dos_error.h"
#include "platform/end_cleanup.h"

namespace batch {

// Makes a uniquely named directory for one merge and writes byte strings into files. The
// constructor registers the new path for removal at an ending signal, and the destructor removes
// the directory before it gives that slot back, so the path stays registered while removal is
// under way.
ScratchDir::ScratchDir() {
  const std::string& root = scratch_root();
  std::string pattern = root + "/" + scratch_name_prefix() + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  platform::remove_leftovers_on_end_signals();
  const platform::EndSignalsHeld held;  // named for removal as it is made
  if (::mkdtemp(buf.data()) == nullptr) platform::throw_errno(errno, pattern);
  path_ = buf.data();
  slot_ = platform::remove_at_end_signal(path_, platform::Leftover::Directory);
}

ScratchDir::~ScratchDir() {
  platform::remove_scratch_directory(path_.c_str());
  platform::forget_at_end_signal(slot_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::string& host_path, const std::string& bytes) {
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) platform::throw_errno(errno, host_path);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // A write may take fewer bytes than asked, so p and left move on by what was taken.
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close, which may set errno itself.
      int err = errno;
      ::close(fd);
      platform::throw_errno(err, host_path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) platform::throw_errno(errno, host_path);
}

}  // namespace batch
