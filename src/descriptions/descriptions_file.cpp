#include "descriptions/descriptions_file.h"

#include "platform/text_file.h"

namespace descriptions {

namespace {

bool droppable(const std::string& line) {
  return line.empty() || line == " ";
}

}  // namespace

ReadReport read_descriptions(const std::string& host_path, LineList& list) {
  list.clear();
  platform::create_if_missing(host_path);
  platform::LineReader reader(host_path);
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
  report.no_carriage_returns = reader.saw_bare_line_feed() && !reader.saw_carriage_return();
  return report;
}

namespace {

// A CR right after a bare LF is an ordinary character to the reader, so no
// line end can follow a line that ends in LF: such a line can only have been
// the last of its file (one without CR at all, say), and is written back as it was.
void write_kept_as_read(platform::SafeFileWriter& writer, const std::string& line) {
  if (!line.empty() && line.back() == '\n')
    writer.write(line);
  else
    writer.write_line(line);
}

}  // namespace

void write_descriptions(const std::string& host_path, const LineList& list) {
  platform::SafeFileWriter writer(host_path);
  for (const std::string& line : list.lines()) write_kept_as_read(writer, line);
  for (const std::string& line : list.kept()) write_kept_as_read(writer, line);
  writer.commit();
}

}  // namespace descriptions
