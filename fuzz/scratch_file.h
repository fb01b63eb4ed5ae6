// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files in a private temporary directory, rewritten for every input. The
// directory lies on a memory file system when there is one, so that the
// writers' flushes never wait for a disk. It is removed when the run ends;
// its name carries the process id, so that a run removes what a crashed one
// left behind (a crash ends the process without the removal).

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

inline constexpr const char* kScratchPrefix = "qor-fuzz-";

// Directories "qor-fuzz-PID-XXXXXX" of this user in base whose process is gone.
inline void remove_stale_scratch_directories(const std::string& base) {
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return;
  const std::string prefix = kScratchPrefix;
  std::vector<std::string> stale;
  while (dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || name.size() - dash - 1 != 6) continue;
    const std::string digits = name.substr(prefix.size(), dash - prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    struct stat st;
    if (pid <= 0 || pid == ::getpid() ||
        ::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    if (::kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(base + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

inline const std::string& scratch_directory() {
  static std::string dir = [] {
    struct stat st;
    std::string base =
        ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
            ? "/dev/shm"
            : "/tmp";
    remove_stale_scratch_directories(base);
    std::string pattern = base + "/" + kScratchPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  static const bool removed_at_exit = std::atexit([] {
                                        std::error_code ignored;
                                        std::filesystem::remove_all(dir, ignored);
                                      }) == 0;
  (void)removed_at_exit;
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
