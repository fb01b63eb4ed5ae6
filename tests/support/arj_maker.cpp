// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/arj_maker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/temp_dir.h"

namespace testing_support {

// Looks for the external arj program and makes archives with it. make_arj writes the entries to
// disk, then forks; the child runs arj in that directory with its output in a log, and the parent
// waits and throws with the log's text on failure.
const char* const kArjMissing =
    "the arj program is not installed: apt-get install arj (Debian package arj)";

bool have_arj() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // After the last element, start is one past the length, which ends the loop: "/a:/b" has
  // elements at 0 and 3, then start is 6.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/arj";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string make_arj(const std::string& dir, const std::string& archive_name,
                     const std::vector<ArchiveEntry>& entries,
                     const std::vector<std::string>& switches) {
  std::vector<std::string> args = {"arj", "a", "-y"};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back(archive_name);
  for (const ArchiveEntry& e : entries) {
    // A folder is made on disk but not named to arj.
    if (!e.name.empty() && e.name.back() == '/') {
      make_dir(dir + "/" + e.name);
      continue;
    }
    write_file(dir + "/" + e.name, e.bytes);
    args.push_back(e.name);
  }
  const std::string log = dir + "/.arj.log";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and buffered output copied from the parent; 126, like 127
    // below, makes the parent throw.
    if (out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // If arj asks a question it meets end of file and does not wait for a key.
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    std::vector<char*> argv;
    // These pointers lead into args, which must not change before execvp.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("arj", argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw std::runtime_error("arj failed: " + read_file(log));
  return dir + "/" + archive_name;
}

}  // namespace testing_support
