/*
 * Runs one DOS command line and hands its text to output sinks, through the program COMSPEC names
 * or, when that is unset or empty, through built-in forms of DIR, DEL, COPY, REN and MD. The
 * built-in route cuts off a > or >> target, splits the rest at blanks and picks the command by its
 * first word. The commands turn DOS paths into host paths, do their work with POSIX calls, and
 * return false after sending a DOS message to the error sink. Redirection takes only the normal
 * output; error messages still reach the caller.
 */
#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/program.h"

namespace platform {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Changes ASCII letters only; bytes from 128 up stay as they are, whatever the locale.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// There is no quoting: a name with a blank in it becomes two words. Runs of blanks give no empty
// words.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(std::move(cur));
      // A moved-from string has no guaranteed content, so it is cleared before it is used again.
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

bool has_wildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::string with_separators(unsigned long long n) {
  std::string digits = std::to_string(n), out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits are added from the right, with a comma before the 4th, 7th and so on: 1234567 becomes
    // 1,234,567. The test for 0 keeps a comma off the end.
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

// Pads but never cuts, so a number too wide for its column pushes the line out and keeps all its
// digits.
std::string right(std::string_view s, std::size_t width) {
  return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

std::string left(std::string_view s, std::size_t width) {
  return s.size() >= width ? std::string(s) : std::string(s) + std::string(width - s.size(), ' ');
}

std::string dos_date_time(time_t t) {
  struct tm tm;
  localtime_r(&t, &tm);
  // Hours 0 and 12 both show as 12; 13:05 becomes "1:05p".
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char date[48], time[48];
  // tm_year counts from 1900, so 2024 is 124 and shows as 24. Adding 100 keeps the result from
  // going negative for years before 1900.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday,
                (tm.tm_year % 100 + 100) % 100);
  std::snprintf(time, sizeof time, "%d:%02d%c", hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
  return std::string(date) + "  " + right(time, 6);
}

// A DOS wildcard pattern in its 8 + 3 form: '*' fills the rest of its part with '?'.
struct Pattern {
  // Exactly 8 and 3 characters long, padded with blanks; matches() indexes them without checking
  // the length.
  std::string base, ext;
};

Pattern make_pattern(std::string_view text) {
  std::string_view b = text, e;
  if (auto dot = text.find('.'); dot != std::string_view::npos)
    b = text.substr(0, dot), e = text.substr(dot + 1);
  auto fill = [](std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() >= width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
    }
    return left(out, width);
  };
  return Pattern{fill(b, 8), fill(e, 3)};
}

bool matches(const Pattern& p, const DosName& name) {
  // The name is padded like the pattern, so '?' also matches the blank after a short name: "A?"
  // finds both A and AB.
  std::string b = left(name.base, 8), e = left(name.ext, 3);
  for (std::size_t i = 0; i < 8; ++i)
    if (p.base[i] != '?' && p.base[i] != b[i]) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (p.ext[i] != '?' && p.ext[i] != e[i]) return false;
  return true;
}

bool is_directory(const std::string& host) {
  struct stat st;
  // stat follows links, so a link to a directory counts as one.
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host path of a DOS path, or the DOS message when the drive is wrong.
struct Resolved {
  std::string host;
  std::string message;  // empty when resolved
};

Resolved resolve_or_message(std::string_view dos) {
  try {
    return Resolved{resolve(dos), {}};
  } catch (const DosError& e) {
    if (e.code() == code::kDiskNotReady) {
      // Clearing bit 0x20 makes the letter upper case: 'a' (0x61) becomes 'A' (0x41).
      char letter = dos.empty() ? 'C' : static_cast<char>(dos[0] & ~0x20);
      return Resolved{{}, std::string("Not ready reading drive ") + letter};
    }
    return Resolved{{}, "Invalid drive specification"};
  }
}

// Splits a DOS path into its directory part and its last component.
std::pair<std::string, std::string> split_last(std::string_view dos) {
  // The separator or colon stays with the directory part, so the two halves joined give the input
  // again: "C:\A\B.TXT" splits into "C:\A\" and "B.TXT", "C:B.TXT" into "C:" and "B.TXT".
  auto pos = dos.find_last_of("\\/");
  if (pos == std::string_view::npos) {
    if (dos.size() >= 2 && dos[1] == ':')
      return {std::string(dos.substr(0, 2)), std::string(dos.substr(2))};
    return {std::string(), std::string(dos)};
  }
  return {std::string(dos.substr(0, pos + 1)), std::string(dos.substr(pos + 1))};
}

std::string host_of_directory_part(const std::string& dir_part, std::string& message) {
  // No directory part means the current directory. Callers test for "." to keep "./" out of the
  // paths they build. message is left alone here, so it must come in empty.
  if (dir_part.empty()) return ".";
  Resolved r = resolve_or_message(dir_part);
  message = r.message;
  return r.host;
}

// " Directory of" path: the drive and the path as DOS shows them.
std::string shown_directory(std::string_view dos_dir) {
  std::string d = upper(dos_dir);
  for (char& c : d)
    if (c == '/') c = '\\';
  // Without a drive the path is shown on C:. "\A" gives "C:\A", while "SUB" gets the current host
  // directory in front, in upper case and with backslashes.
  if (!(d.size() >= 2 && d[1] == ':')) {
    char cwd[4096];
    std::string here = ::getcwd(cwd, sizeof cwd) ? upper(cwd) : "\\";
    for (char& c : here)
      if (c == '/') c = '\\';
    if (!d.empty() && d[0] == '\\')
      d = "C:" + d;
    else
      d = "C:" + here + (d.empty() ? "" : "\\" + d);
  }
  while (d.size() > 3 && d.back() == '\\') d.pop_back();
  // A bare drive is shown as its root: "D:" becomes "D:\".
  if (d.size() == 2) d += '\\';
  return d;
}

// Works out a directory and a pattern from the last argument that is not a switch, then collects
// the whole listing before sending it, so that a failure can still send the header alone.
bool dir_command(const std::vector<std::string>& args, const OutputSink& out,
                 const OutputSink& err) {
  std::string target;
  for (const std::string& a : args)
    if (a.empty() || a[0] != '/') target = a;  // switches such as /P are not used by the manager
  std::string dir_part, pattern_text = "*.*";
  if (target.empty()) {
    dir_part = "";
  } else if (is_separator(target.back()) || (target.size() == 2 && target[1] == ':')) {
    dir_part = target;
  } else {
    auto [d, last] = split_last(target);
    std::string msg;
    // A name without wildcards may be a directory, which is then listed whole: "SUB" lists "SUB\"
    // with "*.*". Otherwise the last component is the pattern, so "SUB\A.TXT" looks for A.TXT in
    // "SUB\".
    std::string host_whole = has_wildcard(last) ? "" : resolve_or_message(target).host;
    if (!host_whole.empty() && is_directory(host_whole)) {
      dir_part = target + "\\";
    } else {
      dir_part = d;
      pattern_text = last;
    }
  }
  std::string message;
  std::string host_dir = host_of_directory_part(dir_part, message);
  if (!message.empty()) {
    err(message + std::string(kCrLf));
    return false;
  }
  char drive = 'C';
  if (dir_part.size() >= 2 && dir_part[1] == ':')
    drive = static_cast<char>(upper(dir_part.substr(0, 1))[0]);
  struct stat dst;
  bool exists = ::stat(host_dir.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode);
  std::string header =
      std::string(kCrLf) + " Volume in drive " + drive + " has no label" + std::string(kCrLf);
  char serial[64];
  // The serial number shown is the low 32 bits of the host's device number, so 0x801 shows as
  // 0000-0801. dst is not filled in when the directory is missing, hence the 0.
  unsigned long long dev = exists ? static_cast<unsigned long long>(dst.st_dev) : 0;
  std::snprintf(serial, sizeof serial, " Volume Serial Number is %04llX-%04llX",
                (dev >> 16) & 0xFFFF, dev & 0xFFFF);
  header += std::string(serial) + std::string(kCrLf);
  if (!exists) {
    out(header);
    err("Path not found" + std::string(kCrLf));
    return false;
  }
  header += " Directory of " + shown_directory(dir_part) + std::string(kCrLf) + std::string(kCrLf);

  Pattern pattern = make_pattern(pattern_text);
  std::string body;
  unsigned long long count = 0, bytes = 0;
  auto entry_line = [](const std::string& base, const std::string& ext, const struct stat& st) {
    std::string line = left(base, 8) + " " + left(ext, 3);
    if (S_ISDIR(st.st_mode))
      line += " <DIR>         ";
    else
      line += right(with_separators(static_cast<unsigned long long>(st.st_size)), 14) + " ";
    return line + dos_date_time(st.st_mtime) + std::string(kCrLf);
  };
  // The root of a drive has no "." and ".." entries. Device and inode are compared because one
  // directory can be reached by differently spelt paths.
  bool at_root = false;
  {
    std::string root = drive_map().root(drive);
    struct stat rst;
    at_root = !root.empty() && ::stat(root.c_str(), &rst) == 0 && rst.st_dev == dst.st_dev &&
              rst.st_ino == dst.st_ino;
  }
  if (!at_root && pattern_text == "*.*") {
    struct stat parent;
    body += entry_line(".", "", dst);
    body += entry_line("..", "", ::stat((host_dir + "/..").c_str(), &parent) == 0 ? parent : dst);
    // These two count as files, so an empty subdirectory lists "2 file(s)" and does not end in
    // "File not found".
    count += 2;
  }
  for (const DosEntry& e : dos_view(host_dir)) {
    // The pattern is tested against the DOS name, while the host name is used to reach the file.
    if (!matches(pattern, e.dos)) continue;
    struct stat st;
    // Passes over links that lead nowhere and entries deleted since the directory was read.
    if (::stat((host_dir + "/" + e.host_name).c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    body += entry_line(e.dos.base, e.dos.ext, st);
    ++count;
    // Directories are in the file count but add nothing to the byte total.
    if (!S_ISDIR(st.st_mode)) bytes += static_cast<unsigned long long>(st.st_size);
  }
  if (count == 0) {
    out(header);
    err("File not found" + std::string(kCrLf));
    return false;
  }
  struct statvfs vfs;
  // f_bavail is the space open to ordinary users, counted in units of f_frsize; 0 is shown when
  // the file system cannot be asked.
  unsigned long long free_bytes = ::statvfs(host_dir.c_str(), &vfs) == 0
                                      ? static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize
                                      : 0;
  body += right(std::to_string(count), 9) + " file(s)" + right(with_separators(bytes), 15) +
          " bytes" + std::string(kCrLf);
  body += std::string(17, ' ') + right(with_separators(free_bytes), 15) + " bytes free" +
          std::string(kCrLf);
  out(header + body);
  return true;
}

// Resolves a file argument: the host path, or a DOS message.
struct FileArg {
  std::string host;
  std::string message;
};

// The directory is checked first, so that a missing one gives "Path not found". The file itself
// need not exist: callers look for it and word their own message.
FileArg file_argument(const std::string& dos) {
  auto [dir_part, name] = split_last(dos);
  std::string message;
  std::string host_dir = host_of_directory_part(dir_part, message);
  if (!message.empty()) return {{}, message};
  if (!is_directory(host_dir)) return {{}, "Path not found"};
  Resolved r = resolve_or_message(dos);
  if (!r.message.empty()) return {{}, r.message};
  return {r.host, {}};
}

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
  // lstat looks at a link itself, so a link is deleted without touching its target, even when it
  // leads nowhere.
  if (::lstat(f.host.c_str(), &st) != 0) {
    err("File not found" + std::string(kCrLf));
    return false;
  }
  // unlink asks only for write permission on the directory. A file with no write bit at all is
  // therefore refused here, as DOS refuses a read-only one.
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

// True only once the end of the input is reached and everything read has been written.
bool copy_bytes(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      // write may take less than it is given, so the loop goes on from where it stopped.
      ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

// Every outcome after the parameter check ends in a count line on out, 0 or 1 files; the reason
// for a failure goes to err.
bool copy_command(const std::vector<std::string>& args, const OutputSink& out,
                  const OutputSink& err) {
  const std::string none = "        0 File(s) copied" + std::string(kCrLf);
  if (args.size() < 1) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  FileArg src = file_argument(args[0]);
  struct stat sst;
  // The order matters: src.host is only meaningful without a message, and sst only after stat
  // succeeds.
  if (!src.message.empty() || has_wildcard(args[0]) || ::stat(src.host.c_str(), &sst) != 0 ||
      !S_ISREG(sst.st_mode)) {
    err((src.message.empty() || src.message == "Path not found" ? "File not found" : src.message) +
        std::string(kCrLf));
    out(none);
    return false;
  }
  std::string dst_dos = args.size() >= 2 ? args[1] : std::string();
  std::string dst_host;
  if (dst_dos.empty()) {
    dst_host = ".";
  } else {
    Resolved r = resolve_or_message(dst_dos);
    if (!r.message.empty()) {
      err(r.message + std::string(kCrLf));
      out(none);
      return false;
    }
    dst_host = r.host;
  }
  if (is_directory(dst_host)) {
    // Copying into a directory keeps the source's host name. Without a slash find_last_of gives
    // npos, and npos + 1 wraps to 0, which takes the whole string.
    std::string name = src.host.substr(src.host.find_last_of('/') + 1);
    dst_host = (dst_host == "." ? "" : dst_host + "/") + name;
  }
  struct stat dstst;
  // Comparing device and inode also catches the same file under another spelling or through a
  // link.
  if (::stat(dst_host.c_str(), &dstst) == 0 && dstst.st_dev == sst.st_dev &&
      dstst.st_ino == sst.st_ino) {
    err("File cannot be copied onto itself" + std::string(kCrLf));
    out(none);
    return false;
  }
  // The copy is made beside the destination and renamed over it when complete,
  // so a failure part-way leaves neither a partial file nor a damaged old one.
  auto slash = dst_host.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : dst_host.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? dst_host : dst_host.substr(slash + 1);
  // The leading dot hides the unfinished copy from dos_view(), so no listing shows it. Being in
  // the same directory, it can be renamed within one file system.
  std::string pattern = dir + "." + name + ".XXXXXX";
  // mkostemp writes the name it chose into this buffer, so it must be writable and end in a zero
  // byte.
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int in = ::open(src.host.c_str(), O_RDONLY | O_CLOEXEC);
  // The temporary file is made only once the source is open, so an unreadable source leaves
  // nothing behind.
  int fd = in < 0 ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (in < 0 || fd < 0) {
    if (in >= 0) ::close(in);
    err((in < 0 ? "File not found" : "File creation error") + std::string(kCrLf));
    out(none);
    return false;
  }
  bool ok = copy_bytes(in, fd);
  ::close(in);
  // The mask can only be read by setting it, so it is put back at once. mkostemp makes the file
  // private to its owner; this gives it the usual mode, 0644 with a mask of 022.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // The copy keeps the source's times. They are set after the last write, which would otherwise
  // change them.
  struct timespec times[2] = {sst.st_atim, sst.st_mtim};
  ok = ok && ::futimens(fd, times) == 0;
  // close stands first so that it runs even after a failure; some write errors only show up here.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.data(), dst_host.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.data());
    err("Insufficient disk space" + std::string(kCrLf));
    out(none);
    return false;
  }
  out("        1 File(s) copied" + std::string(kCrLf));
  return true;
}

bool rename_command(const std::vector<std::string>& args, const OutputSink& err) {
  const std::string duplicate = "Duplicate file name or file not found" + std::string(kCrLf);
  if (args.size() < 2) {
    err("Required parameter missing" + std::string(kCrLf));
    return false;
  }
  const std::string& new_name = args[1];
  // The new name must be bare, with no drive or directory: a rename never moves a file elsewhere.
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
    err(old.message + std::string(kCrLf));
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
  // The typed name is put in upper case and cut to 8 + 3 characters: "longfilename.text" gives
  // LONGFILE and TEX. A name such as ".txt" has no base and is refused below.
  DosName wanted = parse_typed_name(new_name);
  Resolved existing = resolve_or_message(dos_dir + wanted.text());
  struct stat est;
  if (wanted.base.empty() ||
      (existing.message.empty() && ::lstat(existing.host.c_str(), &est) == 0)) {
    err(duplicate);
    return false;
  }
  std::string target = dir + wanted.text();
  // RENAME_NOREPLACE makes the kernel refuse when the target has appeared since the check above; a
  // plain rename would overwrite it.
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
  // Drops trailing separators, so "A\B\" makes B in A. "\" and "C:\" keep theirs, leave an empty
  // last component and fail below.
  while (dos.size() > 1 && is_separator(dos.back()) && !(dos.size() == 3 && dos[1] == ':'))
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
  struct stat st;
  // lstat counts anything already there, even a link that leads nowhere.
  if (!is_directory(parent) || (whole.message.empty() && ::lstat(whole.host.c_str(), &st) == 0)) {
    err(failed);
    return false;
  }
  std::string made = (parent == "." ? "" : parent + "/") + parse_typed_name(last).text();
  if (::mkdir(made.c_str(), 0777) != 0) {
    err(failed);
    return false;
  }
  return true;
}

// Opens the redirection target: created or replaced, never through a symbolic link.
int open_redirection(const std::string& dos_target, bool append) {
  Resolved r = resolve_or_message(dos_target);
  if (!r.message.empty()) return -1;
  struct stat st;
  // A link is removed and a new file made in its place, so its target stays untouched. O_NOFOLLOW
  // makes the open fail if a link turns up again in between.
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
  // Cut off before the words are split, so no blanks are needed: "DIR>>A.TXT" gives the command
  // "DIR", append set and the target "A.TXT".
  if (auto gt = command.find('>'); gt != std::string::npos) {
    std::size_t start = gt + 1;
    if (start < command.size() && command[start] == '>') append = true, ++start;
    redirect = trim(command.substr(start));
    command = command.substr(0, gt);
  }
  std::vector<std::string> parts = words(command);
  // A blank line succeeds. So does a line with only a redirection, which returns before its file
  // is made.
  if (parts.empty()) return true;

  int fd = -1;
  OutputSink to_file;
  if (redirect) {
    // The target is opened before the command is looked up, so it is created or emptied even when
    // the command then fails.
    fd = redirect->empty() ? -1 : open_redirection(*redirect, append);
    if (fd < 0) {
      err("File creation error" + std::string(kCrLf));
      return false;
    }
    // Holds the bare descriptor, so it must not be called after the close at the end.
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

// With COMSPEC set, a result of 0 from the interpreter means success, and a DosError from running
// it is reported as a bad command.
bool run_command(std::string_view line, const OutputSink& out) {
  if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec) {
    try {
      return run_capturing_output({comspec, "/C", std::string(line)},
                                  [&](const std::string& s) { out(s); }) == 0;
    } catch (const DosError&) {
      out("Bad command or file name" + std::string(kCrLf));
      return false;
    }
  }
  // Both sinks are the same, so messages and normal output arrive in the order they are produced.
  return run_builtin_command(line, out, out);
}

}  // namespace platform
