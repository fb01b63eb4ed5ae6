// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files in a private temporary directory, rewritten for every input. The
// directory lies on a memory file system when there is one, so that the
// writers' flushes never wait for a disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz {

inline const std::string& scratch_directory() {
  static std::string dir = [] {
    struct stat st;
    std::string base =
        ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
            ? "/dev/shm"
            : "/tmp";
    std::string pattern = base + "/qor-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return dir;
}

class ScratchFile {
 public:
  explicit ScratchFile(const char* name) : path_(scratch_directory() + "/" + name) {}

  void write(const std::uint8_t* data, std::size_t size) const {
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n <= 0) std::abort();
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fuzz
