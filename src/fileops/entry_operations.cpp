// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/entry_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "descriptions/entry.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/record_file.h"

namespace fileops {

namespace {

// Works out which file a description line stands for, and carries out the file and line side of
// deleting or moving an entry. Names cut from a line must pass the plain-file-name test before
// they become part of a path or command. A move runs its DOS commands through the caller's runner,
// then judges the result from the host files themselves, so the original is deleted only after the
// copy has been compared with it.
struct HostFile {
  bool exists = false;
  std::string host;
  struct stat st {};
};

// A directory or device counts as not existing, since only a regular file passes. The host path is
// filled in either way, but st means something only when exists is true.
HostFile host_file(const std::string& dos_path) {
  HostFile f;
  f.host = platform::resolve(dos_path);
  f.exists = ::stat(f.host.c_str(), &f.st) == 0 && S_ISREG(f.st.st_mode);
  return f;
}

// Inode numbers are unique only within one device, so both must match.
bool same_host_entry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string delete_file_name(const std::string& line) {
  std::string name;
  for (char c : std::string_view(line).substr(0, 12))
    if (c != ' ') name += c;
  return name;
}

std::string entry_in_column_one(std::string line) {
  // A line of blanks alone gives npos, which min turns into the line's length, so the whole line
  // is erased.
  line.erase(0, std::min(line.size(), line.find_first_not_of(" \t")));
  return line;
}

std::string move_file_name(const std::string& line) {
  std::string first12 = line.substr(0, 12);
  // A name field that holds a control byte is taken whole, so that the
  // plain-file-name test sees it and no command names part of it.
  std::string field = first12.substr(0, first12.find(' '));
  if (std::any_of(field.begin(), field.end(), [](unsigned char c) { return c < 32; })) return field;
  auto dot = first12.find('.');
  // p counts the characters up to and including the dot. For "FILENAME.ZIP" the dot is at index 8,
  // so p is 9 and the loop reads positions 10 to 12.
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  if (p > 9) p = 8;
  std::string name = first12.substr(0, p);
  for (std::size_t position = p + 1; position <= p + 3 && position <= first12.size(); ++position) {
    char c = first12[position - 1];
    if (c == ' ') break;
    name += c;
  }
  return name;
}

std::string file_to_delete(const config::Area& area, const std::string& base_path,
                           const std::string& line, EntryChoice choice) {
  const std::string name = delete_file_name(line);
  if (!choice.delete_file || !descriptions::plain_file_name(name)) return {};
  return config::files_directory_path(area, base_path) + name;
}

int remove_entry_lines(descriptions::LineList& lines, int n, EntryChoice choice) {
  int removed = 0;
  if (choice.delete_line) {
    // The size is read first, because the block is gone after the removal.
    removed = lines.block_size(n);
    lines.remove_lines(n, removed);
  }
  lines.modified = true;
  return removed;
}

bool regular_file_at(const std::string& dos_path) {
  return host_file(dos_path).exists;
}

void make_destination_check_file(const std::string& dos_path) {
  platform::RecordFile check(platform::resolve(dos_path));
}

bool same_host_directory(const std::string& dos_a, const std::string& dos_b) {
  struct stat a, b;
  try {
    // Only the first path needs the directory test: equal device and inode make the second the
    // same directory.
    return ::stat(platform::resolve(dos_a).c_str(), &a) == 0 && S_ISDIR(a.st_mode) &&
           ::stat(platform::resolve(dos_b).c_str(), &b) == 0 && same_host_entry(a, b);
  } catch (const platform::DosError&) {
    return false;
  }
}

FileMove move_entry_file(const config::Area& source, const config::Area& destination,
                         const std::string& base_path, const std::string& name,
                         FileMoveChoice choice, const dos::CommandRunner& run) {
  const bool delete_file = choice.delete_original;
  const bool destination_had_file = choice.destination_had_file;
  if (!descriptions::plain_file_name(name)) return FileMove::NotPlain;
  const std::string from_dir = config::files_directory_path(source, base_path);
  const std::string to_dir = config::files_directory_path(destination, base_path);
  // A COPY onto itself and a DEL would leave the file nowhere.
  if (same_host_directory(from_dir, to_dir)) return FileMove::AlreadyThere;
  std::string from = from_dir + name;
  std::string to = to_dir + name;
  run("COPY " + from + " " + to);
  // Both files are looked at after the COPY, as its outcome is read from the disk.
  HostFile original = host_file(from);
  HostFile copy = host_file(to);
  // Different directories can still lead to one file through links, and a DEL would then remove
  // what the copy's name reaches.
  if (original.exists && copy.exists && same_host_entry(original.st, copy.st))
    return FileMove::AlreadyThere;
  // Sizes are compared first, so files of different length are never read through.
  if (original.exists && (!copy.exists || copy.st.st_size != original.st.st_size ||
                          !platform::same_file_bytes(original.host, copy.host))) {
    if (!destination_had_file && copy.exists && copy.st.st_size == 0) ::unlink(copy.host.c_str());
    return FileMove::CopyIncomplete;
  }
  if (delete_file) run("DEL " + from);
  return FileMove::Moved;
}

}  // namespace fileops
