// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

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
  id.ctime_seconds = st.st_ctim.tv_sec;
  id.ctime_nanoseconds = st.st_ctim.tv_nsec;
}

bool same_status(const FileIdentity& a, const FileIdentity& b) {
  return a.kind == b.kind && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.mtime_seconds == b.mtime_seconds && a.mtime_nanoseconds == b.mtime_nanoseconds &&
         a.ctime_seconds == b.ctime_seconds && a.ctime_nanoseconds == b.ctime_nanoseconds;
}

// The hash of the file's bytes, read to its end; false when a read fails or
// the file turns out bigger than `up_to`.
bool hash_to_end(int fd, off_t up_to, std::array<std::uint8_t, 32>& hash) {
  Sha256 sha;
  std::vector<char> chunk(1 << 16);
  off_t total = 0;
  for (;;) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    total += n;
    if (total > up_to) return false;
    sha.update(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
  }
  hash = sha.finish();
  return true;
}

}  // namespace

FileIdentity identity_of(const std::string& host_path, off_t hash_up_to) {
  FileIdentity id;
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) {
    id.kind = errno == ENOENT || errno == ENOTDIR ? FileIdentity::Kind::Missing
                                                  : FileIdentity::Kind::Present;
    return id;
  }
  take_status(st, id);
  if (!S_ISREG(st.st_mode) || st.st_size > hash_up_to) return id;
  int fd;
  try {
    fd = open_regular(host_path, O_RDONLY);
  } catch (const DosError&) {
    return id;
  }
  // Status and bytes from one descriptor, so that both describe one file.
  if (::fstat(fd, &st) == 0 && st.st_size <= hash_up_to && hash_to_end(fd, hash_up_to, id.hash)) {
    take_status(st, id);
    id.hashed = true;
  }
  ::close(fd);
  return id;
}

bool still_holds(const std::string& host_path, const FileIdentity& expected) {
  const FileIdentity now = identity_of(host_path, 0);
  if (same_status(now, expected)) return true;
  // Another size is other bytes; the same size is compared byte for byte
  // through the hash, whatever the file's size.
  if (!expected.hashed || now.kind != FileIdentity::Kind::Present || now.size != expected.size)
    return false;
  const FileIdentity hashed = identity_of(host_path, kHashEveryFile);
  return hashed.hashed && hashed.hash == expected.hash;
}

void require_unchanged(const std::string& host_path, const FileIdentity& expected) {
  if (!expected.known()) return;
  // A file that is gone holds nobody's update: writing it anew loses nothing
  // (a recovery that made its directory again writes it so).
  if (identity_of(host_path, 0).kind == FileIdentity::Kind::Missing) return;
  if (!still_holds(host_path, expected)) throw FileChanged(host_path);
}

}  // namespace platform
