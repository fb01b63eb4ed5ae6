// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/descriptions_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/parallel_in_order.h"
#include "platform/text_file.h"

namespace descriptions {

namespace {

// Moves a descriptions file between disk and a LineList, or a plain vector of lines. Reading
// records the file's identity and line ends along with its lines; writing hands that identity to
// the writer before any line, so that a file changed in between is not replaced. Lines beyond the
// list's capacity travel in the kept part and are written after the list.
bool droppable(const std::string& line) {
  return line.empty() || line == " ";
}

}  // namespace

ReadReport read_descriptions(const std::string& host_path, LineList& list) {
  list.clear();
  platform::create_if_missing(host_path);
  // Taken before the lines: a change while they are read shows at the write.
  // The sysop's edits are weighed against the file's bytes at the write, so
  // every file the reader takes is hashed whole (a bigger one it refuses).
  list.identity = platform::identity_of(host_path, platform::whole_file_limit());
  platform::LineReader reader(host_path);
  list.line_ends = reader.take_line_ends_of_file();
  std::string line;
  auto& lines = list.lines();
  auto& kept = list.kept();
  while (reader.next(line)) {
    if (static_cast<int>(lines.size()) < kReadCapacity)
      lines.push_back(line);
    else
      kept.push_back(line);
  }
  // Only the file's own last line is dropped, so no line in the middle of a
  // long file is ever lost.
  std::vector<std::string>& last = kept.empty() ? lines : kept;
  if (!last.empty() && droppable(last.back())) last.pop_back();
  ReadReport report;
  report.kept_lines = static_cast<int>(kept.size());
  return report;
}

void write_descriptions(const std::string& host_path, LineList& list) {
  platform::SafeFileWriter writer(host_path);
  writer.expect(list.identity);
  for (const std::string& line : list.lines()) writer.write_line(line, list.line_ends);
  for (const std::string& line : list.kept()) writer.write_line(line, list.line_ends);
  writer.commit();
  // Without this, a second write of the same list would take its own first write for a foreign
  // change. A list of unknown identity stays so.
  if (list.identity.known()) list.identity = writer.written();
}

bool is_kept_version_name(std::string_view name) {
  if (name.size() != kKeptVersionStem.size() + 3) return false;
  if (platform::upper_ascii(name.substr(0, kKeptVersionStem.size())) != kKeptVersionStem)
    return false;
  for (char c : name.substr(kKeptVersionStem.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string write_kept_version(const std::string& descriptions_host, const LineList& list) {
  const std::size_t slash = descriptions_host.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? std::string() : descriptions_host.substr(0, slash + 1);
  for (int number = 1; number <= 999; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%03d", std::string(kKeptVersionStem).c_str(), number);
    // The name is claimed first, so that no earlier kept version is replaced.
    const std::string host = dir + name;
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      platform::throw_errno(errno, host);
    }
    ::close(fd);
    platform::SafeFileWriter writer(host);
    for (const std::string& line : list.lines()) writer.write_line(line, list.line_ends);
    for (const std::string& line : list.kept()) writer.write_line(line, list.line_ends);
    writer.commit();
    return name;
  }
  throw platform::DosError(
      platform::code::kTooManyFiles,
      dir + ": every name " + std::string(kKeptVersionStem) + "001-999 is taken");
}

platform::FileIdentity write_descriptions(const std::string& host_path,
                                          const std::vector<std::string_view>& lines,
                                          platform::LineEnds ends,
                                          const platform::FileIdentity& read_from,
                                          platform::SafeFileWriter::Leftovers leftovers) {
  platform::SafeFileWriter writer(host_path, leftovers);
  writer.expect(read_from);
  // Sorted lines lie all over their text: pieces of the file are put
  // together on all cores, a few ahead of the one being written, each line
  // asked of memory some lines before it is copied.
  constexpr std::size_t kPieceLines = 1 << 12, kAhead = 16;
  const std::string_view end = ends == platform::LineEnds::Lf ? "\n" : "\r\n";
  platform::parallel_in_order<std::string>(
      (lines.size() + kPieceLines - 1) / kPieceLines,
      [&](std::size_t piece, std::string& bytes) {
        const std::size_t first = piece * kPieceLines;
        const std::size_t last = std::min(lines.size(), first + kPieceLines);
        bytes.clear();
        for (std::size_t i = first; i < last; ++i) {
          if (i + kAhead < last) __builtin_prefetch(lines[i + kAhead].data());
          bytes.append(lines[i]).append(end);
        }
      },
      [&](std::size_t, const std::string& bytes) { writer.write(bytes); });
  writer.commit();
  return writer.written();
}

}  // namespace descriptions
