// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: its words, the "> file" redirection, and the choice of
// command; and the way the manager gives a command (COMSPEC or built in).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "dos/arguments.h"
#include "dos/commands.h"
#include "dos/interpreter.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/interpreter_setting.h"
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
    } else if (!(verb == "DIR" && platform::upper_ascii(a) == "/P")) {
      err("Invalid switch - " + platform::upper_ascii(a) + std::string(kCrLf));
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

// The "> file" of a command line: created or replaced (never through a
// symbolic link), or appended to with ">>". Every write and the close are
// checked; once one fails, what was written is taken back (the file removed,
// or cut back to its old length) and finish() throws the fault.
class Redirection {
 public:
  // False (with the DOS message given) when the file cannot be made for a
  // reason DOS names: a wrong drive or a missing directory. Any other refusal
  // is thrown as DosError after its message.
  bool open(const std::string& dos_target, bool append, const OutputSink& err) {
    Resolved r = dos_target.empty() ? Resolved{"", "no file"} : resolve_or_message(dos_target);
    if (!r.message.empty()) {
      err(message_line("File creation error"));
      return false;
    }
    host_ = r.host;
    append_ = append;
    struct stat st;
    if (::lstat(host_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(host_.c_str());
    try {
      fd_ = platform::open_regular(host_,
                                   O_WRONLY | O_CREAT | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC));
    } catch (const platform::DosError& e) {
      if (e.code() == platform::code::kFileNotFound || e.code() == platform::code::kPathNotFound) {
        err(message_line("File creation error"));
        return false;
      }
      err(message_line(fault_message(e.code())));
      throw;
    }
    if (append && ::fstat(fd_, &st) == 0) old_size_ = st.st_size;
    return true;
  }

  ~Redirection() {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view s) {
    if (error_ == 0) error_ = platform::write_fully(fd_, s);
  }

  void finish(const OutputSink& err) {
    int fd = fd_;
    fd_ = -1;
    int closed = platform::close_file(fd);
    if (error_ == 0) error_ = closed;
    if (error_ == 0) return;
    if (append_)
      (void)!::truncate(host_.c_str(), old_size_);
    else
      ::unlink(host_.c_str());
    int code = platform::code_for_errno(error_, host_);
    err(message_line(fault_message(code)));
    throw platform::DosError(code, host_ + ": " + std::strerror(error_));
  }

 private:
  std::string host_;
  int fd_ = -1;
  bool append_ = false;
  off_t old_size_ = 0;
  int error_ = 0;
};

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

  Redirection file;
  OutputSink to_file;
  if (redirect) {
    if (!file.open(*redirect, append, err)) return false;
    to_file = [&file](std::string_view s) { file.write(s); };
  }
  const OutputSink& sink = redirect ? to_file : out;
  std::string verb = platform::upper_ascii(parts[0]);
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
  if (redirect) file.finish(err);
  return ok;
}

bool run_command(std::string_view line, const OutputSink& out) {
  if (const std::optional<std::string> interpreter = platform::comspec()) {
    try {
      return platform::run_capturing_output({*interpreter, "/C", std::string(line)},
                                            [&](const std::string& s) { out(s); }) == 0;
    } catch (const platform::DosError&) {
      out("Bad command or file name" + std::string(kCrLf));
      return false;
    }
  }
  return run_builtin_command(line, out, out);
}

CommandRunner runner_with_output(OutputSink out) {
  return [out = std::move(out)](std::string_view line) { return run_command(line, out); };
}

}  // namespace dos
