// SPDX-License-Identifier: GPL-3.0-or-later
// Whole text files: all their lines read at once, a file made when it is
// missing, and whether one exists.

#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "platform/file_io.h"

namespace platform {

std::vector<std::string> read_lines(const std::string& host_path, std::size_t max_lines,
                                    bool no_follow) {
  LineReader reader(host_path, no_follow);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && reader.next(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> read_lines_of_start(const std::string& host_path, std::size_t max_lines,
                                             std::size_t max_bytes, bool& cut) {
  LineReader reader(host_path, false, max_bytes);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && reader.next(line)) lines.push_back(line);
  cut = reader.cut();
  return lines;
}

bool file_exists(const std::string& host_path) {
  struct stat st;
  return ::stat(host_path.c_str(), &st) == 0;
}

bool file_is_there(const std::string& host_path) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw_errno(errno, host_path);
}

void require_listable_directory(const std::string& host_dir) {
  const int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno != ENOENT && errno != ENOTDIR) throw_errno(errno, host_dir);
}

void create_if_missing(const std::string& host_path) {
  // The common case, a file that is there, costs one look and no open.
  struct stat there;
  if (::stat(host_path.c_str(), &there) == 0 && S_ISREG(there.st_mode)) return;
  int fd;
  try {
    fd = open_regular(host_path, O_WRONLY | O_CREAT);
  } catch (const DosError&) {
    // An existing read-only file is left as it is; its reader refuses anything
    // that is not a regular file.
    struct stat st;
    if (::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return;
    throw;
  }
  ::close(fd);
}

}  // namespace platform
