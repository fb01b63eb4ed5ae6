// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/descriptions_file.h"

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
  // Also resets the line ends and identity, so nothing of an earlier file carries over.
  list.clear();
  platform::create_if_missing(host_path);
  // Taken before the lines: a change while they are read shows at the write.
  list.identity = platform::identity_of(host_path);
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
  // At most one line goes: a file ending in two empty lines keeps the first. With 501 lines, the
  // last one empty, the kept part ends up empty and the report below says 0.
  if (!last.empty() && droppable(last.back())) last.pop_back();
  ReadReport report;
  report.kept_lines = static_cast<int>(kept.size());
  return report;
}

std::vector<std::string> read_all_lines(const std::string& host_path, platform::LineEnds* ends) {
  platform::LineReader reader(host_path);
  platform::LineEnds found = reader.take_line_ends_of_file();
  if (ends) *ends = found;
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) lines.push_back(line);
  return lines;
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

void write_descriptions(const std::string& host_path, const std::vector<std::string_view>& lines,
                        platform::LineEnds ends, const platform::FileIdentity& read_from) {
  platform::SafeFileWriter writer(host_path);
  writer.expect(read_from);
  for (std::string_view line : lines) writer.write_line(line, ends);
  writer.commit();
}

}  // namespace descriptions
