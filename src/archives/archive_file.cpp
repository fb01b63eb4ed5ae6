// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace archives {

namespace {

// Reads a regular file at given offsets. Up to 1 MiB (1 << 20 is 1,048,576 bytes, that size
// included) it is loaded whole by open; a larger one stays on disk and is read piece by piece.
// open must succeed before read_at is used, since it sets in_memory_, which picks the way, and the
// descriptor that the destructor closes.
constexpr off_t kWholeFileLimit = 1 << 20;

}  // namespace

ArchiveFile::~ArchiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

ArchiveFile::Opened ArchiveFile::open(const std::string& host_path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; fstat then turns
  // it down as no regular file.
  fd_ = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return Opened::NotAFile;
  size_ = static_cast<std::uint64_t>(st.st_size);
  if (st.st_size > kWholeFileLimit) return Opened::Yes;
  bytes_.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes_.size()) {
    ssize_t n = ::read(fd_, bytes_.data() + got, bytes_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Opened::ReadError;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes_.resize(got);  // a file that shrank meanwhile is what it now is
  size_ = got;
  in_memory_ = true;
  return Opened::Yes;
}

// Returns how many bytes were copied, fewer than n at the end of the file. With 100 bytes in
// memory, offset 90 and n 20 give 10, and offset 100 gives 0.
std::size_t ArchiveFile::read_at(std::uint64_t offset, char* into, std::size_t n) const {
  if (in_memory_) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, bytes_.size() - offset);
    std::copy_n(bytes_.data() + offset, got, into);
    return got;
  }
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, into + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    // A read error ends the loop just as the end of the file does: the caller sees only the
    // shorter count.
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

}  // namespace archives
