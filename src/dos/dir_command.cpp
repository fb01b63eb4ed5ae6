// SPDX-License-Identifier: GPL-3.0-or-later
// DIR: which directory and which names it lists, and the walk of that
// directory; dir_listing lays the listing out.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/arguments.h"
#include "dos/commands.h"
#include "dos/dir_listing.h"
#include "platform/ascii.h"
#include "platform/dos_path.h"
#include "platform/parallel.h"

namespace dos {

using platform::DosEntry;

namespace {

// The directory part and the pattern of DIR's argument. A directory named
// whole is listed as if its name ended in a backslash.
struct DirTarget {
  std::string dir_part;
  std::string pattern = "*.*";
};

DirTarget dir_target(const Args& args) {
  std::string target;
  for (const std::string& a : args)
    if (a.empty() || a[0] != '/') target = a;  // switches such as /P are not used by the manager
  if (target.empty()) return {};
  if (platform::is_separator(target.back()) || (target.size() == 2 && target[1] == ':'))
    return {target};
  auto [dir_part, last] = split_last(target);
  std::string host_whole = has_wildcard(last) ? "" : resolve_or_message(target).host;
  if (!host_whole.empty() && is_directory(host_whole)) return {target + "\\"};
  return {dir_part, last};
}

char drive_of(const std::string& dir_part) {
  if (dir_part.size() >= 2 && dir_part[1] == ':') return platform::upper_ascii(dir_part[0]);
  return 'C';
}

// The root of a drive has no "." and ".." entries.
bool is_drive_root(char drive, const struct stat& dir) {
  std::string root = platform::drive_map().root(drive);
  struct stat rst;
  return !root.empty() && ::stat(root.c_str(), &rst) == 0 && rst.st_dev == dir.st_dev &&
         rst.st_ino == dir.st_ino;
}

// How many entries' details are read together.
constexpr std::size_t kDetailsBatch = 1 << 14;

struct Walk {
  std::vector<ListedEntry> entries;
  unsigned long long file_bytes = 0;
};

// The entries that match the pattern, in the order of the directory's DOS
// view: "." and ".." first when all names are asked for, then the files and
// directories (other kinds of entry are not listed).
Walk walk_directory(const std::string& host_dir, const struct stat& dir, const DirTarget& target,
                    char drive) {
  Walk walk;
  if (target.pattern == "*.*" && !is_drive_root(drive, dir)) {
    struct stat parent;
    walk.entries.push_back(listed_entry(".", "", dir));
    walk.entries.push_back(
        listed_entry("..", "", ::stat((host_dir + "/..").c_str(), &parent) == 0 ? parent : dir));
  }
  const Pattern pattern = make_pattern(target.pattern);
  // Each entry's details are read relative to the open directory, a batch of
  // entries at a time on all cores: in a folder of many files that reading
  // is most of the listing's time.
  const int dir_fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct Pending {
    DosEntry entry;
    ListedEntry listed;
    bool shown = false;  // a file or a directory that is still there
  };
  std::vector<Pending> batch;
  auto read_batch = [&] {
    platform::parallel_for(batch.size(), [&](std::size_t i) {
      Pending& p = batch[i];
      struct stat st;
      const int r = dir_fd >= 0 ? ::fstatat(dir_fd, p.entry.host_name.c_str(), &st, 0)
                                : ::stat((host_dir + "/" + p.entry.host_name).c_str(), &st);
      p.shown = r == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
      if (p.shown) p.listed = listed_entry(p.entry.dos.base, p.entry.dos.ext, st);
    });
    for (const Pending& p : batch) {
      if (!p.shown) continue;
      walk.entries.push_back(p.listed);
      if (!p.listed.is_directory) walk.file_bytes += p.listed.size;
    }
    batch.clear();
  };
  platform::visit_dos_view(host_dir, [&](const DosEntry& e) {
    if (!matches(pattern, e.dos)) return;
    batch.push_back({e, {}, false});
    if (batch.size() == kDetailsBatch) read_batch();
  });
  read_batch();
  if (dir_fd >= 0) ::close(dir_fd);
  return walk;
}

unsigned long long free_bytes_of(const std::string& host_dir) {
  struct statvfs vfs;
  if (::statvfs(host_dir.c_str(), &vfs) != 0) return 0;
  return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace

bool dir_command(const Args& args, const OutputSink& out, const OutputSink& err) {
  const DirTarget target = dir_target(args);
  std::string message;
  const std::string host_dir = host_of_directory_part(target.dir_part, message);
  if (!message.empty()) {
    err(message_line(message));
    return false;
  }
  const char drive = drive_of(target.dir_part);
  struct stat dir;
  const bool exists = ::stat(host_dir.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode);
  std::string header =
      volume_lines(drive, exists ? static_cast<unsigned long long>(dir.st_dev) : 0);
  if (!exists) {
    out(header);
    err(message_line("Path not found"));
    return false;
  }
  header += directory_lines(target.dir_part);
  // Every entry is looked at before a byte of the listing goes out, so
  // that a listing written into the directory it lists shows its own file
  // as it was found: empty.
  const Walk walk = walk_directory(host_dir, dir, target, drive);
  if (walk.entries.empty()) {
    out(header);
    err(message_line("File not found"));
    return false;
  }
  send_listing(std::move(header), walk.entries, walk.file_bytes, free_bytes_of(host_dir), out);
  return true;
}

}  // namespace dos
