// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// The named paths, where a signal handler can reach them without
// allocating: a slot is filled before it is marked used.
constexpr int kSlots = 32;
char slot_paths[kSlots][4096];
volatile sig_atomic_t slot_kind[kSlots];  // 0: free, else 1 + Leftover

constexpr int kEndSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,
                               SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGABRT};

// Runs inside a signal handler, so it makes only plain system calls and takes no lock or memory.
// The signal stays blocked until the handler returns, so the one raised at the end waits until
// then and meets the default action put back here.
void on_end_signal(int signal) {
  const int saved = errno;
  for (int i = 0; i < kSlots; ++i) {
    const sig_atomic_t kind = slot_kind[i];
    if (kind == 1 + static_cast<int>(Leftover::File)) ::unlink(slot_paths[i]);
    if (kind == 1 + static_cast<int>(Leftover::Directory)) remove_scratch_directory(slot_paths[i]);
  }
  errno = saved;
  // The run ends as the signal would have ended it.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  ::raise(signal);
}

}  // namespace

// The earlier mask is kept, not merely unblocked later, so that of two nested holds the inner
// one's end leaves the signals still waiting for the outer.
EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  ::sigemptyset(&held);
  for (int signal : kEndSignals) ::sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

EndSignalsHeld::~EndSignalsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

// The entries are read with getdents64 because opendir may allocate, which the signal handler
// calling this must not do. A symbolic link at the path is not followed.
void remove_scratch_directory(const char* path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // struct linux_dirent64: inode, offset, record length, type, name.
        unsigned short length;
        // Inode and offset take 8 bytes each, so the length is at 16, the type at 18 and the name
        // at 19.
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

int remove_at_end_signal(const std::string& path, Leftover kind) {
  if (path.size() >= sizeof slot_paths[0]) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slot_kind[i] != 0) continue;
    std::memcpy(slot_paths[i], path.c_str(), path.size() + 1);
    // Marked last: a signal arriving before this finds the slot free and passes over it.
    slot_kind[i] = 1 + static_cast<int>(kind);
    return i;
  }
  return -1;
}

void forget_at_end_signal(int slot) {
  // A slot of -1 is ignored, so a caller may hand back whatever remove_at_end_signal returned.
  if (slot >= 0 && slot < kSlots) slot_kind[slot] = 0;
}

void remove_leftovers_on_end_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kEndSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = on_end_signal;
    ::sigemptyset(&act.sa_mask);
    // A second ending signal waits until the first one's removals are done.
    for (int other : kEndSignals) ::sigaddset(&act.sa_mask, other);
    ::sigaction(signal, &act, nullptr);
  }
}

}  // namespace platform
