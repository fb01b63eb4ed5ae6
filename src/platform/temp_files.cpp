// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_io.h"

namespace platform {

namespace {

// Makes, finds and deletes the temporary files beside a target, which are known by one name form
// and by an flock. create_temp_for hands back an open descriptor, and its lock lasts only while
// that stays open, so the caller must not close it before the file is finished.
// remove_leftover_temps tries for the same lock and deletes a file only when it gets it.
// sync_directory_of belongs after the rename.
constexpr std::size_t kSuffixLength = 6;

struct Split {
  std::string dir;  // with its closing "/", or empty for the current directory
  std::string name;
};

Split split(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool is_temp_name_of(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  // For "A.TXT" the prefix ".A.TXT." has 7 characters, so only entries of exactly 13 can match.
  if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

}  // namespace

TempFile create_temp_for(const std::string& target) {
  Split s = split(target);
  // mkostemp fails unless the pattern ends in six X characters.
  std::string pattern = s.dir + "." + s.name + "." + std::string(kSuffixLength, 'X');
  // mkostemp writes the chosen name into this buffer, so it must be writable and end in a null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) throw_errno(errno, target);
  // The lock tells a running writer's file from a leftover; a file system
  // without locks only loses that distinction.
  (void)::flock(fd, LOCK_EX | LOCK_NB);
  return TempFile{fd, buf.data()};
}

void remove_leftover_temps(const std::string& target) {
  Split s = split(target);
  std::string dir = s.dir.empty() ? "." : s.dir;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // Collected first, so that the directory does not change while readdir walks it.
  std::vector<std::string> leftovers;
  while (dirent* e = ::readdir(d))
    if (is_temp_name_of(e->d_name, s.name)) leftovers.push_back(s.dir + e->d_name);
  ::closedir(d);
  for (const std::string& path : leftovers) {
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO of such a name from hanging
    // the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Where flock fails for whatever reason, a held lock or a file system without locks, the file
    // stays.
    bool leftover =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (leftover) ::unlink(path.c_str());
    ::close(fd);
  }
}

void sync_directory_of(const std::string& path) {
  Split s = split(path);
  int fd = ::open(s.dir.empty() ? "." : s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int err = sync_file(fd);
  ::close(fd);
  // A directory that cannot be synced (some file systems refuse) is no failure.
  if (err && err != EINVAL && err != EROFS && err != EBADF) throw_errno(err, path);
}

}  // namespace platform
