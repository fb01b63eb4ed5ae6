#include "batch/area_blocks.h"

#include "descriptions/entry.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

bool is_continuation(std::string_view line) {
  return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

std::string_view Block::name() const {
  return kind == Kind::Entry ? descriptions::name_field(lines.front()) : std::string_view();
}

void AreaBlocks::read(const std::string& host_path, const descriptions::LineStarts& comments) {
  text_.clear();
  lines_.clear();
  blocks_.clear();
  try {
    text_ = platform::read_regular_file(host_path);
  } catch (const platform::DosError& e) {
    if (e.code() != platform::code::kFileNotFound) throw;
  }
  platform::split_lines(text_, platform::line_ends_of(text_), lines_);
  // Blocks are kept as first line and count until every line is in place.
  struct Span {
    Block::Kind kind;
    std::size_t first, count;
  };
  std::vector<Span> spans;
  bool open = false;  // whether a continuation line joins the last span
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    if (line.empty()) {
      open = false;
    } else if (comments.begins(line)) {
      spans.push_back({Block::Kind::Comment, i, 1});
      open = true;
    } else if (is_continuation(line)) {
      // One with nothing above it to continue stands as a comment line
      // does: as a heading of the entries below it.
      if (open)
        ++spans.back().count;
      else
        spans.push_back({Block::Kind::Comment, i, 1});
      open = true;
    } else {
      spans.push_back({Block::Kind::Entry, i, 1});
      open = true;
    }
  }
  blocks_.reserve(spans.size());
  for (const Span& s : spans)
    blocks_.push_back(
        {s.kind, std::span<const std::string_view>(lines_).subspan(s.first, s.count)});
}

}  // namespace batch
