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

// Words end at spaces, and a "/" begins a switch as DOS reads it. Any other
// byte, a TAB or another control byte too, belongs to its word, so a name that
// holds one is never cut into two file names: it names no file at all.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '/') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
      if (c == '/') cur += c;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Switches are refused but for DIR's /P, which only pauses a listing on
// screen; a word more than a command takes is refused rather than dropped,
// so no command runs on part of what it was given.
bool check_arguments(const std::string& verb, std::vector<std::string>& args, std::size_t most,
                     const OutputSink& err) {
  std::vector<std::string> kept;
  for (const std::string& a : args) {
    if (a[0] != '/') {
      kept.push_back(a);
    } else if (!(verb == "DIR" && upper(a) == "/P")) {
      err("Invalid switch - " + upper(a) + std::string(kCrLf));
      return false;
    }
  }
  if (kept.size() > most) {
    err("Too many parameters - " + kept[most] + std::string(kCrLf));
    return false;
  }
  args = std::move(kept);
  return true;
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
    ok = check_arguments(verb, args, 1, err) && dir_command(args, sink, err);
  else if (verb == "DEL" || verb == "ERASE")
    ok = check_arguments(verb, args, 1, err) && del_command(args, err);
  else if (verb == "COPY")
    ok = check_arguments(verb, args, 2, err) && copy_command(args, sink, err);
  else if (verb == "RENAME" || verb == "REN")
    ok = check_arguments(verb, args, 2, err) && rename_command(args, err);
  else if (verb == "MD" || verb == "MKDIR")
    ok = check_arguments(verb, args, 1, err) && md_command(args, err);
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
