// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/sha256.h"

namespace platform {

namespace {

void take_status(const struct stat& st, FileIdentity& id) {
  id.kind = FileIdentity::Kind::Present;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtime_seconds = st.st_mtim.tv_sec;
  id.mtime_nanoseconds = st.st_mtim.tv_nsec;
}

// The bytes of a small file, read to its end; false when a read fails or the
// file turns out bigger than a hashed one may be.
bool read_small(int fd, std::string& bytes) {
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > static_cast<std::size_t>(kHashedFileSize)) return false;
  }
}

}  // namespace

FileIdentity identity_of(const std::string& host_path) {
  FileIdentity id;
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) {
    id.kind = errno == ENOENT || errno == ENOTDIR ? FileIdentity::Kind::Missing
                                                  : FileIdentity::Kind::Present;
    return id;
  }
  take_status(st, id);
  if (!S_ISREG(st.st_mode) || st.st_size > kHashedFileSize) return id;
  int fd;
  try {
    fd = open_regular(host_path, O_RDONLY);
  } catch (const DosError&) {
    return id;
  }
  // Status and bytes from one descriptor, so that both describe one file.
  std::string bytes;
  if (::fstat(fd, &st) == 0 && st.st_size <= kHashedFileSize && read_small(fd, bytes)) {
    take_status(st, id);
    id.hashed = true;
    id.hash = sha256(bytes);
  }
  ::close(fd);
  return id;
}

void require_unchanged(const std::string& host_path, const FileIdentity& expected) {
  if (!expected.known()) return;
  const FileIdentity now = identity_of(host_path);
  // A file that is gone holds nobody's update: writing it anew loses nothing
  // (a recovery that made its directory again writes it so).
  if (now.kind == FileIdentity::Kind::Missing) return;
  if (now != expected) throw FileChanged(host_path);
}

}  // namespace platform
