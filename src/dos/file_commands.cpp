// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that change files: DEL, COPY, RENAME and MD.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "dos/arguments.h"
#include "dos/commands.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/temp_files.h"

namespace dos {

using platform::DosName;

namespace {

// Copies everything from in to out; 0 or the errno of the failed read or write.
int copy_bytes(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (int err = platform::write_fully(out, std::string_view(buf, static_cast<std::size_t>(n))))
      return err;
  }
}

struct CopySource {
  std::string host;
  struct stat st;
};

// The source must be one regular file, named without wildcards. Returns the
// message when it is not, empty when it is.
std::string find_source(const std::string& dos, CopySource& source) {
  FileArg src = file_argument(dos);
  if (!src.message.empty() || has_wildcard(dos) || ::stat(src.host.c_str(), &source.st) != 0 ||
      !S_ISREG(source.st.st_mode))
    return src.message.empty() || src.message == "Path not found" ? "File not found" : src.message;
  source.host = src.host;
  return {};
}

// The host file the copy is to be: the current directory when none is given,
// and in a directory the source's own name. Returns the message when there is
// none that may be written, empty when there is.
std::string find_destination(const std::string& dos, const CopySource& source,
                             std::string& dst_host) {
  if (dos.empty()) {
    dst_host = ".";
  } else {
    Resolved r = resolve_or_message(dos);
    // A destination that names no one host file is never written.
    if (!r.message.empty()) return r.unreachable ? "File creation error" : r.message;
    dst_host = r.host;
  }
  if (is_directory(dst_host)) {
    std::string name = source.host.substr(source.host.find_last_of('/') + 1);
    dst_host = (dst_host == "." ? "" : dst_host + "/") + name;
  } else if (platform::is_hidden(dst_host.substr(dst_host.find_last_of('/') + 1))) {
    return "File creation error";
  }
  struct stat dstst;
  if (::stat(dst_host.c_str(), &dstst) == 0 && dstst.st_dev == source.st.st_dev &&
      dstst.st_ino == source.st.st_ino)
    return "File cannot be copied onto itself";
  return {};
}

// Gives the written copy a new file's permissions and the source's times,
// makes it last and closes it. Returns the first failure: `failure` itself
// when it is not 0, or the errno of a step here.
int finish_copy(int fd, const struct stat& source, int failure) {
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (failure == 0 && ::futimens(fd, times) != 0) failure = errno;
  // The copy must last before a move deletes the original.
  if (failure == 0) failure = platform::sync_file(fd);
  int closed = platform::close_file(fd);
  return failure != 0 ? failure : closed;
}

// The copy is made beside the destination and renamed over it when complete,
// so a failure part-way leaves neither a partial file nor a damaged old one.
// Returns the message when it fails, empty when it is made.
std::string make_copy(const CopySource& source, const std::string& dst_host) {
  int in;
  try {
    in = platform::open_regular(source.host, O_RDONLY);
  } catch (const platform::DosError&) {
    return "File not found";
  }
  platform::TempFile temp;
  try {
    platform::remove_leftover_temps(dst_host);
    temp = platform::create_temp_for(dst_host);
  } catch (const platform::DosError& e) {
    ::close(in);
    bool missing =
        e.code() == platform::code::kPathNotFound || e.code() == platform::code::kFileNotFound;
    return missing ? "File creation error" : fault_message(e.code());
  }
  int failure = copy_bytes(in, temp.fd);
  ::close(in);
  failure = finish_copy(temp.fd, source.st, failure);
  if (failure == 0 && ::rename(temp.path.c_str(), dst_host.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.path.c_str());
    return fault_message(platform::code_for_errno(failure, dst_host));
  }
  try {
    platform::sync_directory_of(dst_host);
  } catch (const platform::DosError& e) {
    return fault_message(e.code());
  }
  return {};
}

// COPY of one file; the message when it is not copied, empty when it is.
std::string copy_file(const std::vector<std::string>& args) {
  CopySource source;
  if (std::string refusal = find_source(args[0], source); !refusal.empty()) return refusal;
  std::string dst_host;
  if (std::string refusal =
          find_destination(args.size() >= 2 ? args[1] : std::string(), source, dst_host);
      !refusal.empty())
    return refusal;
  return make_copy(source, dst_host);
}

}  // namespace

bool del_command(const std::vector<std::string>& args, const OutputSink& err) {
  if (args.empty()) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  const std::string& target = args[0];
  FileArg f = file_argument(target);
  if (!f.message.empty()) {
    err(f.message + std::string(kCrLf));
    return false;
  }
  // Wildcards and directories would delete more than the one file the manager names.
  if (has_wildcard(split_last(target).second)) {
    err("Access denied" + std::string(kCrLf));
    return false;
  }
  struct stat st;
  if (::lstat(f.host.c_str(), &st) != 0) {
    err("File not found" + std::string(kCrLf));
    return false;
  }
  if (!(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ||
      (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)) {
    err("Access denied" + std::string(kCrLf));
    return false;
  }
  if (::unlink(f.host.c_str()) != 0) {
    err("Access denied" + std::string(kCrLf));
    return false;
  }
  return true;
}

bool copy_command(const std::vector<std::string>& args, const OutputSink& out,
                  const OutputSink& err) {
  if (args.empty()) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  const std::string refusal = copy_file(args);
  if (!refusal.empty()) {
    err(message_line(refusal));
    out(message_line("        0 File(s) copied"));
    return false;
  }
  out(message_line("        1 File(s) copied"));
  return true;
}

bool rename_command(const std::vector<std::string>& args, const OutputSink& err) {
  const std::string duplicate = "Duplicate file name or file not found" + std::string(kCrLf);
  if (args.size() < 2) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  const std::string& new_name = args[1];
  if (new_name.size() >= 2 && new_name[1] == ':') {
    err("Invalid parameter" + std::string(kCrLf));
    return false;
  }
  if (new_name.find_first_of("\\/") != std::string::npos) {
    err("Invalid filename or file not found" + std::string(kCrLf));
    return false;
  }
  FileArg old = file_argument(args[0]);
  if (!old.message.empty()) {
    err(old.not_found ? duplicate : old.message + std::string(kCrLf));
    return false;
  }
  struct stat st;
  if (has_wildcard(args[0]) || has_wildcard(new_name) || ::lstat(old.host.c_str(), &st) != 0) {
    err(duplicate);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    err("Invalid path or file name" + std::string(kCrLf));
    return false;
  }
  std::string dir = old.host.substr(0, old.host.find_last_of('/') + 1);
  std::string dos_dir = split_last(args[0]).first;
  DosName wanted = platform::parse_typed_name(new_name);
  Resolved existing = resolve_or_message(dos_dir + wanted.text());
  struct stat est;
  if (wanted.base.empty() || existing.unreachable ||
      (existing.message.empty() && ::lstat(existing.host.c_str(), &est) == 0)) {
    err(duplicate);
    return false;
  }
  std::string target = dir + wanted.text();
  if (::renameat2(AT_FDCWD, old.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    err(duplicate);
    return false;
  }
  return true;
}

bool md_command(const std::vector<std::string>& args, const OutputSink& err) {
  const std::string failed = "Unable to create directory" + std::string(kCrLf);
  if (args.empty()) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  std::string dos = args[0];
  while (dos.size() > 1 && platform::is_separator(dos.back()) &&
         !(dos.size() == 3 && dos[1] == ':'))
    dos.pop_back();
  auto [dir_part, last] = split_last(dos);
  if (last.empty()) {
    err(failed);
    return false;
  }
  std::string message;
  std::string parent = host_of_directory_part(dir_part, message);
  if (!message.empty()) {
    err(message + std::string(kCrLf));
    return false;
  }
  Resolved whole = resolve_or_message(dos);
  platform::DosName name = platform::parse_typed_name(last);
  struct stat st;
  if (!is_directory(parent) || whole.unreachable || name.base.empty() ||
      (whole.message.empty() && ::lstat(whole.host.c_str(), &st) == 0)) {
    err(failed);
    return false;
  }
  std::string made = (parent == "." ? "" : parent + "/") + name.text();
  if (::mkdir(made.c_str(), 0777) != 0) {
    err(failed);
    return false;
  }
  return true;
}

}  // namespace dos
