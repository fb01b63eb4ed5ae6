// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos_error.h"
#include "platform/parallel.h"

namespace platform {

namespace {

struct Fault {
  bool armed = false;
  FaultAt where = FaultAt::Write;
  int err = 0;
  std::size_t bytes_left = 0;
};
Fault fault;

bool fails_at(FaultAt where) {
  return fault.armed && fault.where == where;
}

}  // namespace

InjectedFault::InjectedFault(FaultAt where, int err, std::size_t after_bytes) {
  fault = Fault{true, where, err, after_bytes};
}

InjectedFault::~InjectedFault() {
  fault = Fault{};
}

int write_fully(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    std::size_t size = bytes.size();
    if (fails_at(FaultAt::Write)) {
      if (fault.bytes_left == 0) return fault.err;
      size = std::min(size, fault.bytes_left);
    }
    ssize_t n =
        offset < 0 ? ::write(fd, bytes.data(), size) : ::pwrite(fd, bytes.data(), size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    if (fails_at(FaultAt::Write)) fault.bytes_left -= static_cast<std::size_t>(n);
    bytes.remove_prefix(static_cast<std::size_t>(n));
    if (offset >= 0) offset += n;
  }
  return 0;
}

int sync_file(int fd) {
  if (fails_at(FaultAt::Sync)) return fault.err;
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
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

bool same_file_bytes(const std::string& host_a, const std::string& host_b) {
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

int close_file(int fd) {
  if (fails_at(FaultAt::Close)) {
    ::close(fd);
    return fault.err;
  }
  // After close fails the descriptor is gone all the same; EINTR is no loss.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

void read_in_pieces(const std::string& host_path,
                    const std::function<void(std::string_view)>& piece) {
  const int fd = open_regular(host_path, O_RDONLY | O_NOFOLLOW);
  std::vector<char> buf(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw_errno(err, host_path);
    }
    if (n == 0) break;
    try {
      piece(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
}

int rename_no_replace(const std::string& from, const std::string& to) {
  if (fails_at(FaultAt::Rename)) {
    if (fault.bytes_left == 0) return fault.err;
    --fault.bytes_left;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A link fails when the name is taken; only then is the old name removed.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return err;
  }
  return 0;
}

void write_or_throw(int fd, std::string_view bytes, const std::string& host_path, off_t offset) {
  if (int err = write_fully(fd, bytes, offset)) throw_errno(err, host_path);
}

void sync_or_throw(int fd, const std::string& host_path) {
  if (int err = sync_file(fd)) throw_errno(err, host_path);
}

void close_or_throw(int fd, const std::string& host_path) {
  if (int err = close_file(fd)) throw_errno(err, host_path);
}

int open_regular(const std::string& host_path, int flags, mode_t mode) {
  int fd = ::open(host_path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    // A FIFO without a reader, or a socket, cannot be opened for writing.
    if (errno == ENXIO) throw DosError(code::kAccessError, host_path + ": not a regular file");
    throw_errno(errno, host_path);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    throw_errno(err, host_path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw DosError(code::kAccessError, host_path + ": not a regular file");
  }
  // On a regular file O_NONBLOCK changes no read, so a descriptor opened only
  // for reading keeps it; writes are made to block as asked.
  if (!(flags & O_NONBLOCK) && (flags & O_ACCMODE) != O_RDONLY)
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void ignore_file_size_signal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::uint64_t whole_file_limit() {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 30;
  struct rlimit as;
  if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
    return std::min<std::uint64_t>(kLimit, static_cast<std::uint64_t>(as.rlim_cur) / 4);
  return kLimit;
}

void check_whole_file_size(std::uint64_t size, const std::string& host_path) {
  const std::uint64_t limit = whole_file_limit();
  if (size > limit)
    throw DosError(code::kOutOfMemory, host_path + ": too large to read (" + std::to_string(size) +
                                           " bytes; at most " + std::to_string(limit) + ")");
}

std::string read_regular_file(const std::string& host_path) {
  int fd = open_regular(host_path, O_RDONLY);
  std::string bytes;
  // The file's size is read first, so that the bytes are read in place
  // instead of growing the text as they come.
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    try {
      check_whole_file_size(static_cast<std::uint64_t>(st.st_size), host_path);
      bytes.resize(static_cast<std::size_t>(st.st_size));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  std::size_t got = 0;
  char more[1 << 16];
  for (;;) {
    // Once the bytes of the size are in, what a growing file still gives
    // is read aside and appended, so that a file that did not grow is never
    // moved to a bigger block.
    const bool within = got < bytes.size();
    char* to = within ? bytes.data() + got : more;
    ssize_t n = ::read(fd, to, within ? bytes.size() - got : sizeof more);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      throw_errno(err, host_path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (!within) {
      // A file that grows while it is read is held to the same limit.
      if (got > whole_file_limit()) {
        ::close(fd);
        check_whole_file_size(got, host_path);
      }
      bytes.append(more, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

FileBytes read_regular_file_bytes(const std::string& host_path) {
  const int fd = open_regular(host_path, O_RDONLY);
  FileBytes bytes;
  try {
    struct stat st;
    std::size_t size = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      check_whole_file_size(static_cast<std::uint64_t>(st.st_size), host_path);
      size = static_cast<std::size_t>(st.st_size);
    }
    bytes.data = std::make_unique_for_overwrite<char[]>(size);
    // Each part is read whole at its place; a part that comes short is where
    // the file ended (it shrank while it was read).
    constexpr std::size_t kPart = std::size_t{1} << 20;
    const std::size_t parts = (size + kPart - 1) / kPart;
    std::vector<std::size_t> got(parts);
    std::vector<int> errors(parts);
    parallel_for(
        parts,
        [&](std::size_t k) {
          const std::size_t from = k * kPart, want = std::min(kPart, size - from);
          while (got[k] < want) {
            const ssize_t n = ::pread(fd, bytes.data.get() + from + got[k], want - got[k],
                                      static_cast<off_t>(from + got[k]));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) errors[k] = errno;
            if (n <= 0) break;
            got[k] += static_cast<std::size_t>(n);
          }
        },
        1);
    for (std::size_t k = 0; k < parts; ++k) {
      if (errors[k] != 0) throw_errno(errors[k], host_path);
      bytes.size += got[k];
      if (got[k] < std::min(kPart, size - k * kPart)) break;
    }
    // What a file that grows while it is read still gives is appended, held
    // to the same limit.
    if (bytes.size == size) {
      std::string more;
      char piece[1 << 16];
      for (;;) {
        const ssize_t n =
            ::pread(fd, piece, sizeof piece, static_cast<off_t>(bytes.size + more.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw_errno(errno, host_path);
        if (n == 0) break;
        more.append(piece, static_cast<std::size_t>(n));
        check_whole_file_size(bytes.size + more.size(), host_path);
      }
      if (!more.empty()) {
        auto grown = std::make_unique_for_overwrite<char[]>(bytes.size + more.size());
        std::memcpy(grown.get(), bytes.data.get(), bytes.size);
        std::memcpy(grown.get() + bytes.size, more.data(), more.size());
        bytes.data = std::move(grown);
        bytes.size += more.size();
      }
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return bytes;
}

std::string read_file_start(const std::string& host_path, std::size_t max_bytes, bool& cut) {
  cut = false;
  int fd;
  try {
    fd = open_regular(host_path, O_RDONLY);
  } catch (const DosError& e) {
    if (e.code() == code::kFileNotFound) return {};
    throw;
  }
  std::string bytes(max_bytes + 1, '\0');
  // One byte past the limit tells whether the file goes on.
  const ssize_t n = read_full(fd, bytes.data(), bytes.size());
  if (n < 0) {
    int err = errno;
    ::close(fd);
    throw_errno(err, host_path);
  }
  ::close(fd);
  const std::size_t got = static_cast<std::size_t>(n);
  cut = got > max_bytes;
  bytes.resize(std::min(got, max_bytes));
  return bytes;
}

std::string read_whole_file(const std::string& host_path) {
  try {
    return read_regular_file(host_path);
  } catch (const DosError& e) {
    if (e.code() == code::kFileNotFound) return {};
    throw;
  }
}

}  // namespace platform
