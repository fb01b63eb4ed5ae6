// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/dos_error.h"

namespace platform {

namespace {

// Finds programs and runs them, either in place of this process or as a child it waits for. The
// functions that run a child go through spawn, which forks and returns a pid only once the exec
// has succeeded, so a program that cannot start becomes a DosError instead of an exit status. Two
// of them also have the child's output sent into a pipe, read it until its end or the time limit,
// and only then collect the status through wait_for. A pid from spawn has to be waited for, or the
// ended child stays as a zombie.
bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The pointers borrow the strings of argv, which must outlive the result and stay unchanged; the
// null at the end is what the exec calls stop at.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Folds both kinds of ending into one number, as shells do: exit 3 gives 3, death by SIGKILL (9)
// gives 137. 127 stands for a wait that failed, and a program may also exit with it itself.
int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

// Reports a failed execvp to the parent through a close-on-exec pipe.
pid_t spawn(const std::vector<std::string>& argv, int out_fd) {
  if (argv.empty()) throw DosError(code::kFileNotFound, "no program");
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw_errno(errno, argv[0]);
  pid_t pid = ::fork();
  if (pid < 0) {
    // Kept first, since the closes may change errno.
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    throw_errno(err, argv[0]);
  }
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    // The copies made by dup2 stay open across the exec though out_fd itself is close-on-exec.
    // Input comes from /dev/null, so that a captured child does not wait on the terminal.
    if (out_fd >= 0) {
      ::dup2(out_fd, 1);
      ::dup2(out_fd, 2);
      int null_fd = ::open("/dev/null", O_RDONLY);
      if (null_fd >= 0) ::dup2(null_fd, 0);
    }
    auto args = c_argv(argv);
    ::execvp(args[0], args.data());
    int err = errno;
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t n;
  // Blocks until the exec settles: success closes the child's write end and gives 0 bytes, failure
  // gives the errno.
  while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n == sizeof err) {
    // Reaps the child that ended without becoming the program.
    wait_for(pid);
    throw_errno(err, argv[0]);
  }
  return pid;
}

// A child whose standard output and error go to a pipe: `output` is the
// pipe's end to read.
pid_t spawn_with_output(const std::vector<std::string>& argv, int& output) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw_errno(errno, argv.empty() ? "" : argv[0]);
  pid_t pid;
  try {
    pid = spawn(argv, out[1]);
  } catch (...) {
    ::close(out[0]);
    ::close(out[1]);
    throw;
  }
  ::close(out[1]);
  output = out[0];
  return pid;
}

}  // namespace

std::string own_directory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  auto slash = path.find_last_of('/');
  // "/opt/m/prog" gives "/opt/m"; "/prog" gives an empty string, which still works as a prefix
  // once "/" is added.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::optional<std::string> find_program(const std::string& dos_name,
                                        const std::string& fallback_name) {
  if (DIR* d = ::opendir(".")) {
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, dos_name.c_str()) == 0 && is_executable_file(e->d_name)) {
        found = std::string("./") + e->d_name;
        break;
      }
    }
    ::closedir(d);
    if (found) return found;
  }
  std::string beside = own_directory() + "/" + fallback_name;
  if (is_executable_file(beside)) return beside;
  if (const char* path = std::getenv("PATH")) {
    std::string p = path;
    std::size_t start = 0;
    // The bound includes p.size() so that an empty last entry counts: "/bin:" has size 5, and the
    // turn at start 5 looks in ".".
    while (start <= p.size()) {
      auto colon = p.find(':', start);
      std::size_t length = colon == std::string::npos ? p.size() - start : colon - start;
      std::string candidate =
          (length == 0 ? std::string(".") : p.substr(start, length)) + "/" + fallback_name;
      if (is_executable_file(candidate)) return candidate;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  return std::nullopt;
}

void exec_program(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  auto c = c_argv(argv);
  ::execv(path.c_str(), c.data());
  throw_errno(errno, path);
}

int run_inheriting_terminal(const std::vector<std::string>& argv) {
  // The child owns the terminal while it runs; the manager ignores the keyboard signals.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  // Ignored before the fork, so no key press can end the manager in between; spawn sets the
  // defaults back in the child, as ignored signals stay ignored across an exec.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  int status;
  try {
    status = wait_for(spawn(argv, -1));
  } catch (...) {
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    throw;
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

int run_capturing_output(const std::vector<std::string>& argv,
                         const std::function<void(const std::string&)>& sink) {
  int output = -1;
  const pid_t pid = spawn_with_output(argv, output);
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(output, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The end comes only when every holder of the write end has closed it, including programs the
    // child started.
    if (n <= 0) break;
    sink(std::string(buf, static_cast<std::size_t>(n)));
  }
  ::close(output);
  return wait_for(pid);
}

TimedRun run_with_time_limit(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                             std::size_t max_output) {
  int output = -1;
  const pid_t pid = spawn_with_output(argv, output);
  TimedRun run;
  const auto end = std::chrono::steady_clock::now() + limit;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{output, POLLIN, 0};
    // Sleeps a second at most, which keeps the cast to int in range; the time left is worked out
    // anew each turn.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::read(output, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // With a bound of 65536 and 65000 bytes kept, 536 more fit. Bytes past the bound are still
    // read and dropped, or the child would block on a full pipe.
    const std::size_t room = max_output - std::min(max_output, run.output.size());
    run.output.append(buf, std::min(room, static_cast<std::size_t>(n)));
  }
  ::close(output);
  // A child that closed its output may still run: it has the time left too.
  int status = 0;
  while (!run.timed_out) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return run;
    }
    if (done < 0 && errno != EINTR) return run;
    if (std::chrono::steady_clock::now() >= end) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    ::usleep(10000);
  }
  // Reached only after the kill; a child not yet reaped keeps its pid, so the signal could not hit
  // another process.
  run.status = wait_for(pid);
  return run;
}

}  // namespace platform
