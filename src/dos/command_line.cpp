// The command line: its words, the "> file" redirection, and the choice of
// command; and the way the manager gives a command (COMSPEC or built in).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dos/arguments.h"
#include "dos/commands.h"
#include "dos/interpreter.h"
#include "platform/dos_error.h"
#include "platform/program.h"

namespace dos {

namespace {

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Opens the redirection target: created or replaced, never through a symbolic link.
int open_redirection(const std::string& dos_target, bool append) {
  Resolved r = resolve_or_message(dos_target);
  if (!r.message.empty()) return -1;
  struct stat st;
  if (::lstat(r.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (::unlink(r.host.c_str()) != 0) return -1;
  }
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return ::open(r.host.c_str(), flags, 0666);
}

}  // namespace

bool run_builtin_command(std::string_view line, const OutputSink& out, const OutputSink& err) {
  std::string command(line);
  std::optional<std::string> redirect;
  bool append = false;
  if (auto gt = command.find('>'); gt != std::string::npos) {
    std::size_t start = gt + 1;
    if (start < command.size() && command[start] == '>') append = true, ++start;
    redirect = trim(command.substr(start));
    command = command.substr(0, gt);
  }
  std::vector<std::string> parts = words(command);
  if (parts.empty()) return true;

  int fd = -1;
  OutputSink to_file;
  if (redirect) {
    fd = redirect->empty() ? -1 : open_redirection(*redirect, append);
    if (fd < 0) {
      err("File creation error" + std::string(kCrLf));
      return false;
    }
    to_file = [fd](std::string_view s) {
      const char* p = s.data();
      std::size_t n = s.size();
      while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
      }
    };
  }
  const OutputSink& sink = redirect ? to_file : out;
  std::string verb = upper(parts[0]);
  std::vector<std::string> args(parts.begin() + 1, parts.end());
  bool ok;
  if (verb == "DIR")
    ok = dir_command(args, sink, err);
  else if (verb == "DEL" || verb == "ERASE")
    ok = del_command(args, err);
  else if (verb == "COPY")
    ok = copy_command(args, sink, err);
  else if (verb == "RENAME" || verb == "REN")
    ok = rename_command(args, err);
  else if (verb == "MD" || verb == "MKDIR")
    ok = md_command(args, err);
  else {
    err("Bad command or file name" + std::string(kCrLf));
    ok = false;
  }
  if (fd >= 0) ::close(fd);
  return ok;
}

bool run_command(std::string_view line, const OutputSink& out) {
  if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec) {
    try {
      return platform::run_capturing_output({comspec, "/C", std::string(line)},
                                            [&](const std::string& s) { out(s); }) == 0;
    } catch (const platform::DosError&) {
      out("Bad command or file name" + std::string(kCrLf));
      return false;
    }
  }
  return run_builtin_command(line, out, out);
}

}  // namespace dos
