#include "fileops/entry_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include "descriptions/entry.h"
#include "platform/dos_path.h"
#include "platform/record_file.h"

namespace fileops {

namespace {

struct HostFile {
  bool exists = false;
  off_t size = 0;
};

HostFile host_file(const std::string& dos_path) {
  struct stat st;
  std::string host = platform::resolve(dos_path);
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, st.st_size};
}

}  // namespace

std::string delete_file_name(const std::string& line) {
  std::string name;
  for (char c : std::string_view(line).substr(0, 12))
    if (c != ' ') name += c;
  return name;
}

std::string move_file_name(const std::string& line) {
  std::string first12 = line.substr(0, 12);
  auto dot = first12.find('.');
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

void delete_entry_and_file(const config::Area& area, const std::string& base_path,
                           descriptions::LineList& lines, int n, EntryChoice choice,
                           const dos::CommandRunner& run) {
  std::string name = delete_file_name(lines.at(n));
  if (choice.delete_file && descriptions::plain_file_name(name))
    run("DEL " + config::files_directory_path(area, base_path) + name);
  if (choice.delete_line) lines.remove(n);
  lines.modified = true;
}

bool regular_file_at(const std::string& dos_path) {
  return host_file(dos_path).exists;
}

void make_destination_check_file(const std::string& dos_path) {
  platform::RecordFile check(platform::resolve(dos_path));
}

FileMove move_entry_file(const config::Area& source, const config::Area& destination,
                         const std::string& base_path, const std::string& name, bool delete_file,
                         bool destination_had_file, const dos::CommandRunner& run) {
  if (!descriptions::plain_file_name(name)) return FileMove::NotPlain;
  std::string from = config::files_directory_path(source, base_path) + name;
  std::string to = config::files_directory_path(destination, base_path) + name;
  run("COPY " + from + " " + to);
  HostFile original = host_file(from);
  HostFile copy = host_file(to);
  if (original.exists && (!copy.exists || copy.size != original.size)) {
    if (!destination_had_file && copy.exists && copy.size == 0)
      ::unlink(platform::resolve(to).c_str());
    return FileMove::CopyIncomplete;
  }
  if (delete_file) run("DEL " + from);
  return FileMove::Moved;
}

}  // namespace fileops
