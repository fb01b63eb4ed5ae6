// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dos_error.h"

namespace batch {

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qormgr.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) platform::throw_errno(errno, pattern);
  path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Fills buf from fd as far as the file goes; the count read, or -1.
ssize_t read_full(int fd, char* buf, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buf + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

bool same_bytes(const std::string& host_a, const std::string& host_b) {
  int a = ::open(host_a.c_str(), O_RDONLY | O_CLOEXEC);
  int b = ::open(host_b.c_str(), O_RDONLY | O_CLOEXEC);
  bool same = a >= 0 && b >= 0;
  std::vector<char> buf_a(1 << 16), buf_b(1 << 16);
  while (same) {
    ssize_t na = read_full(a, buf_a.data(), buf_a.size());
    ssize_t nb = read_full(b, buf_b.data(), buf_b.size());
    same = na >= 0 && na == nb &&
           std::memcmp(buf_a.data(), buf_b.data(), static_cast<std::size_t>(na)) == 0;
    if (na <= 0) break;
  }
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return same;
}

void write_bytes(const std::string& host_path, const std::string& bytes) {
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) platform::throw_errno(errno, host_path);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = errno;
      ::close(fd);
      platform::throw_errno(err, host_path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) platform::throw_errno(errno, host_path);
}

}  // namespace batch
