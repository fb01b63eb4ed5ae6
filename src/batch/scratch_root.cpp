// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/scratch_root.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_io.h"

namespace batch {

namespace {

namespace code = platform::code;

// Chooses the folder for scratch directories by trying it out, and clears away those whose process
// is gone. scratch_root probes a candidate, runs remove_stale_scratch_dirs on the chosen one and
// then remembers it. scratch_name_prefix writes the process id into a name and owner_of reads it
// back, so the two must change together, along with the six X's given to mkdtemp.
constexpr std::string_view kPrefix = "qormgr.";

// `why` is worded to follow the folder's name, as in "/tmp is full".
struct Unusable {
  int code;
  std::string why;
};

Unusable unusable_by(int err) {
  if (err == EACCES || err == EPERM || err == EROFS) return {code::kAccessError, "is not writable"};
  if (err == ENOSPC || err == EDQUOT) return {code::kDiskFull, "is full"};
  return {code::kOtherFailure, std::string("cannot be used: ") + std::strerror(err)};
}

// Why the folder cannot hold scratch directories, or nothing when it can:
// a directory is made there and a file written in it, as a merge will.
std::optional<Unusable> unusable(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0)
    return errno == ENOENT ? Unusable{code::kPathNotFound, "does not exist"} : unusable_by(errno);
  if (!S_ISDIR(st.st_mode)) return Unusable{code::kPathNotFound, "is not a directory"};
  std::string probe = dir + "/" + scratch_name_prefix() + "XXXXXX";
  if (::mkdtemp(probe.data()) == nullptr) {
    // A directory that is there and still says "no such file" to a new one
    // in it is of a file system that makes none (/proc, /sys).
    if (errno == ENOENT) return Unusable{code::kAccessError, "takes no new directories"};
    return unusable_by(errno);
  }
  // A full disk often still takes a directory, never a file's first block.
  const std::string file = probe + "/probe";
  int err = 0;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
  } else {
    err = platform::write_fully(fd, std::string(4096, '\0'));
    if (int closed = platform::close_file(fd); err == 0) err = closed;
    ::unlink(file.c_str());
  }
  ::rmdir(probe.c_str());
  if (err != 0) return unusable_by(err);
  return std::nullopt;
}

// The process id in a scratch directory's name, or 0.
pid_t owner_of(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  std::size_t dot = name.find('.');
  // For "qormgr.1234.aB3xYz" the rest is 11 characters with the dot at 4, which leaves the 6 that
  // mkdtemp filled in.
  if (dot == 0 || dot == std::string_view::npos || name.size() - dot - 1 != 6) return 0;
  long long pid = 0;
  for (char c : name.substr(0, dot)) {
    // Tested before the multiplication, so pid grows to 41943049 at most and fits pid_t.
    if (c < '0' || c > '9' || pid > 4194304) return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

}  // namespace

std::string scratch_name_prefix() {
  return std::string(kPrefix) + std::to_string(::getpid()) + ".";
}

void remove_stale_scratch_dirs(const std::string& root) {
  DIR* dir = ::opendir(root.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* d = ::readdir(dir)) {
    const pid_t pid = owner_of(d->d_name);
    // A foreign name gives 0, which must not reach kill: there it means the caller's whole process
    // group.
    if (pid <= 0 || pid == ::getpid()) continue;
    struct stat st;
    // A symbolic link is not followed and so fails the directory test.
    if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    // Signal 0 only asks whether the process exists. EPERM means it does, under another user, so
    // ESRCH alone marks a directory as stale.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    stale.push_back(root + "/" + d->d_name);
  }
  ::closedir(dir);
  // Removal waits until the folder has been read, so its entries do not change under readdir.
  for (const std::string& path : stale) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

const std::string& scratch_root(const std::function<void(const std::string&)>& notice) {
  static std::optional<std::string> root;
  // Set only on success: after a throw the next call probes again, while after a success a later
  // `notice` is not called.
  if (root) return *root;
  const char* tmpdir = std::getenv("TMPDIR");
  std::string chosen = "/tmp";
  if (tmpdir && *tmpdir) {
    if (auto bad = unusable(tmpdir)) {
      const std::string named = std::string("TMPDIR ") + tmpdir + " " + bad->why;
      if (auto tmp_bad = unusable(chosen))
        throw platform::DosError(tmp_bad->code, named + ", and /tmp " + tmp_bad->why);
      if (notice) notice(named + "; using /tmp");
    } else {
      chosen = tmpdir;
    }
  } else if (auto bad = unusable(chosen)) {
    throw platform::DosError(bad->code, "/tmp " + bad->why);
  }
  remove_stale_scratch_dirs(chosen);
  root = chosen;
  return *root;
}

}  // namespace batch
