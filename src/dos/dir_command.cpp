// SPDX-License-Identifier: GPL-3.0-or-later
// DIR and the layout of its listing: the volume lines, one line a name with
// its size or <DIR> and its date and time, and the two closing lines.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

#include "dos/arguments.h"
#include "dos/commands.h"
#include "platform/ascii.h"
#include "platform/dos_path.h"

namespace dos {

using platform::DosEntry;

namespace {

std::string with_separators(unsigned long long n) {
  std::string digits = std::to_string(n), out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string dos_date_time(time_t t) {
  struct tm tm;
  localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char date[48], time[48];
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday,
                (tm.tm_year % 100 + 100) % 100);
  std::snprintf(time, sizeof time, "%d:%02d%c", hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
  return std::string(date) + "  " + right(time, 6);
}

// " Directory of" path: the drive and the path as DOS shows them.
std::string shown_directory(std::string_view dos_dir) {
  std::string d = platform::upper_ascii(dos_dir);
  for (char& c : d)
    if (c == '/') c = '\\';
  if (!(d.size() >= 2 && d[1] == ':')) {
    char cwd[4096];
    std::string here = ::getcwd(cwd, sizeof cwd) ? platform::upper_ascii(cwd) : "\\";
    for (char& c : here)
      if (c == '/') c = '\\';
    if (!d.empty() && d[0] == '\\')
      d = "C:" + d;
    else
      d = "C:" + here + (d.empty() ? "" : "\\" + d);
  }
  while (d.size() > 3 && d.back() == '\\') d.pop_back();
  if (d.size() == 2) d += '\\';
  return d;
}

}  // namespace

bool dir_command(const std::vector<std::string>& args, const OutputSink& out,
                 const OutputSink& err) {
  std::string target;
  for (const std::string& a : args)
    if (a.empty() || a[0] != '/') target = a;  // switches such as /P are not used by the manager
  std::string dir_part, pattern_text = "*.*";
  if (target.empty()) {
    dir_part = "";
  } else if (platform::is_separator(target.back()) || (target.size() == 2 && target[1] == ':')) {
    dir_part = target;
  } else {
    auto [d, last] = split_last(target);
    std::string msg;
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
  if (dir_part.size() >= 2 && dir_part[1] == ':') drive = platform::upper_ascii(dir_part[0]);
  struct stat dst;
  bool exists = ::stat(host_dir.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode);
  std::string header =
      std::string(kCrLf) + " Volume in drive " + drive + " has no label" + std::string(kCrLf);
  char serial[64];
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
  // Every entry is looked at before a byte of the listing goes out, so
  // that a listing written into the directory it lists shows its own file
  // as it was found: empty. The lines then go out in pieces of whole lines.
  struct Listed {
    std::array<char, 12> name;  // the name and extension columns
    bool is_directory;
    unsigned long long size;
    time_t modified;
  };
  std::vector<Listed> listed;
  auto listed_of = [](const std::string& base, const std::string& ext, const struct stat& st) {
    Listed l{{}, S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size), st.st_mtime};
    const std::string columns = left(base, 8) + " " + left(ext, 3);
    std::copy_n(columns.begin(), l.name.size(), l.name.begin());
    return l;
  };
  bool at_root = false;
  {
    std::string root = platform::drive_map().root(drive);
    struct stat rst;
    at_root = !root.empty() && ::stat(root.c_str(), &rst) == 0 && rst.st_dev == dst.st_dev &&
              rst.st_ino == dst.st_ino;
  }
  if (!at_root && pattern_text == "*.*") {
    struct stat parent;
    listed.push_back(listed_of(".", "", dst));
    listed.push_back(
        listed_of("..", "", ::stat((host_dir + "/..").c_str(), &parent) == 0 ? parent : dst));
  }
  // Each entry's details are read relative to the open directory.
  const int dir_fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  unsigned long long bytes = 0;
  platform::visit_dos_view(host_dir, [&](const DosEntry& e) {
    if (!matches(pattern, e.dos)) return;
    struct stat st;
    int r = dir_fd >= 0 ? ::fstatat(dir_fd, e.host_name.c_str(), &st, 0)
                        : ::stat((host_dir + "/" + e.host_name).c_str(), &st);
    if (r != 0) return;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return;
    listed.push_back(listed_of(e.dos.base, e.dos.ext, st));
    if (!S_ISDIR(st.st_mode)) bytes += static_cast<unsigned long long>(st.st_size);
  });
  if (dir_fd >= 0) ::close(dir_fd);
  if (listed.empty()) {
    out(header);
    err("File not found" + std::string(kCrLf));
    return false;
  }
  struct statvfs vfs;
  unsigned long long free_bytes = ::statvfs(host_dir.c_str(), &vfs) == 0
                                      ? static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize
                                      : 0;
  // Files copied in together share their time: its text is made once.
  time_t shown_time = 0;
  std::string shown_time_text;
  auto date_time = [&](time_t t) -> const std::string& {
    if (shown_time_text.empty() || t != shown_time)
      shown_time = t, shown_time_text = dos_date_time(t);
    return shown_time_text;
  };
  constexpr std::size_t kPiece = 1 << 16;
  std::string body = header;
  for (const Listed& l : listed) {
    body.append(l.name.data(), l.name.size());
    if (l.is_directory)
      body += " <DIR>         ";
    else
      body += right(with_separators(l.size), 14) + " ";
    body += date_time(l.modified);
    body += kCrLf;
    if (body.size() >= kPiece) {
      out(body);
      body.clear();
    }
  }
  body += right(std::to_string(listed.size()), 9) + " file(s)" + right(with_separators(bytes), 15) +
          " bytes" + std::string(kCrLf);
  body += std::string(17, ' ') + right(with_separators(free_bytes), 15) + " bytes free" +
          std::string(kCrLf);
  out(body);
  return true;
}

}  // namespace dos
