// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/scratch_dir.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "batch/scratch_root.h"
#include "platform/dos_error.h"

namespace batch {

namespace {

// The scratch directories of this process, where a signal handler can reach
// them without allocating: a slot is filled before it is marked used.
constexpr int kSlots = 8;
char slot_paths[kSlots][4096];
volatile sig_atomic_t slot_used[kSlots];

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGABRT};

// Removes the directory and the files in it with system calls alone, as a
// signal handler may. A scratch directory holds no directories.
void remove_now(const char* path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // struct linux_dirent64: inode, offset, record length, type, name.
        unsigned short length;
        std::memcpy(&length, buf + at + 16, sizeof length);
        const char* name = buf + at + 19;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
          ::unlinkat(fd, name, 0);
        at += length;
      }
    }
    ::close(fd);
  }
  ::rmdir(path);
}

void on_end_signal(int signal) {
  const int saved = errno;
  for (int i = 0; i < kSlots; ++i)
    if (slot_used[i]) remove_now(slot_paths[i]);
  errno = saved;
  // The run ends as the signal would have ended it.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  ::raise(signal);
}

// Once: a signal that would end the run first removes the scratch
// directories. A signal the run was started to ignore stays ignored.
void remove_on_end_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kEndSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = on_end_signal;
    ::sigemptyset(&act.sa_mask);
    for (int other : kEndSignals) ::sigaddset(&act.sa_mask, other);
    ::sigaction(signal, &act, nullptr);
  }
}

}  // namespace

ScratchDir::ScratchDir() {
  const std::string& root = scratch_root();
  std::string pattern = root + "/" + scratch_name_prefix() + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  remove_on_end_signals();
  if (::mkdtemp(buf.data()) == nullptr) platform::throw_errno(errno, pattern);
  path_ = buf.data();
  for (int i = 0; i < kSlots && path_.size() < sizeof slot_paths[i]; ++i) {
    if (slot_used[i]) continue;
    std::memcpy(slot_paths[i], path_.c_str(), path_.size() + 1);
    slot_used[i] = 1;
    slot_ = i;
    break;
  }
}

ScratchDir::~ScratchDir() {
  remove_now(path_.c_str());
  if (slot_ >= 0) slot_used[slot_] = 0;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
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
