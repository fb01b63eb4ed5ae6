// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/small_disk.h"

#include "support/built_programs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// Produces real disk faults by mounting a tmpfs over a directory, and runs test bodies in forked
// children that can give up root's rights. The constructor reports a failed mount through why_not_
// instead of throwing, and mounted_ decides whether the destructor has anything to unmount. Both
// child runners turn the body's result or exception into an exit status and leave through _exit,
// so that the child does not flush the parent's buffered output a second time.
SmallDisk::SmallDisk(const std::string& directory, std::size_t kilobytes, bool read_only)
    : directory_(directory) {
  if (::geteuid() != 0) {
    why_not_ = "mounting a small tmpfs needs root; run the tests as root to see real disk faults";
    return;
  }
  ::mkdir(directory.c_str(), 0755);
  std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
  unsigned long flags = read_only ? MS_RDONLY : 0;
  if (::mount("tmpfs", directory.c_str(), "tmpfs", flags, options.c_str()) != 0) {
    why_not_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount off the directory even while a file on it is still open, where a
  // plain unmount would fail as busy.
  if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
}

void SmallDisk::fill(const std::string& name) const {
  int fd = ::open((directory_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::vector<char> block(4096, 'f');
  for (std::size_t size = block.size(); size > 0;) {
    // A failed write halves the request, from 4096 to 2048 and so on to 1 and then 0, which ends
    // the loop; a short write keeps the size and tries again.
    if (::write(fd, block.data(), size) <= 0) size /= 2;
  }
  ::close(fd);
}

bool SmallDisk::remount_read_only() const {
  return mounted_ &&
         ::mount("tmpfs", directory_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

namespace {

// In a child of root: the user "nobody", whom permission bits bind.
void become_nobody() {
  // The group goes first, because after setuid the process no longer has the right to change it.
  // Status 3 tells a failed switch from the body's 0, 1 and 2.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
}

}  // namespace

int in_child(const std::function<bool()>& body, bool unprivileged) {
  // Made in the parent, where the build's folder can still be read.
  if (unprivileged && ::geteuid() == 0) use_programs_others_can_reach();
  pid_t pid = ::fork();
  if (pid == 0) {
    int status = 2;
    try {
      if (unprivileged) become_nobody();
      status = body() ? 0 : 1;
    } catch (...) {
      status = 2;
    }
    ::_exit(status);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and gives -1, as a failed fork or wait does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_from_child(const std::function<std::string()>& body, bool unprivileged) {
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe for the child's text");
  if (unprivileged && ::geteuid() == 0) use_programs_others_can_reach();
  // The text is read while the child writes it, so that a long one cannot
  // fill the pipe and stop the child.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    int status = 2;
    try {
      if (unprivileged) become_nobody();
      const std::string text = body();
      status = 0;
      for (std::size_t at = 0; at < text.size() && status == 0;) {
        const ssize_t n = ::write(ends[1], text.data() + at, text.size() - at);
        // A pipe can take part of a long text, so the position moves by what was written and the
        // loop sends the rest.
        if (n <= 0)
          status = 1;
        else
          at += static_cast<std::size_t>(n);
      }
    } catch (...) {
      status = 2;
    }
    ::_exit(status);
  }
  ::close(ends[1]);
  std::string text;
  char block[4096];
  // The read ends with 0 only when no write end is open, which is why the parent closed its own
  // copy first.
  for (ssize_t n; pid > 0 && (n = ::read(ends[0], block, sizeof block)) > 0;)
    text.append(block, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "(the child failed: -1)";
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return code == 0 ? text : "(the child failed: " + std::to_string(code) + ")";
}

std::vector<NotAFile> not_a_file_kinds() {
  auto check = [](bool made, const std::string& p) {
    if (!made) throw std::runtime_error("cannot make " + p);
  };
  return {
      {"FIFO", [check](const std::string& p) { check(::mkfifo(p.c_str(), 0644) == 0, p); }},
      {"link to /dev/zero",
       [check](const std::string& p) { check(::symlink("/dev/zero", p.c_str()) == 0, p); }},
      {"directory", [](const std::string& p) { make_dir(p); }},
  };
}

}  // namespace testing_support
