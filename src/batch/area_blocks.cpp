// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/area_blocks.h"

#include "descriptions/blocks.h"
#include "descriptions/entry.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

std::string_view Block::name() const {
  return kind == Kind::Entry ? descriptions::name_field(lines.front()) : std::string_view();
}

void AreaBlocks::read(const std::string& host_path, const descriptions::EntryRule& rule) {
  const descriptions::LineStarts& comments = rule.comments;
  text_.clear();
  lines_.clear();
  blocks_.clear();
  try {
    text_ = platform::read_regular_file(host_path);
  } catch (const platform::DosError& e) {
    if (e.code() != platform::code::kFileNotFound) throw;
  }
  platform::split_lines(text_, platform::line_ends_of(text_), lines_);
  const std::span<const std::string_view> all(lines_);
  bool open = false;  // whether a continuation line joins the last block
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    if (line.empty()) {
      open = false;
      continue;
    }
    const bool continues = descriptions::continues_entry(line, rule);
    if (open && continues && !comments.begins(line)) {
      Block& last = blocks_.back();
      last.lines = all.subspan(static_cast<std::size_t>(last.lines.data() - all.data()),
                               last.lines.size() + 1);
      continue;
    }
    // A continuation line with nothing above it to continue stands as a
    // comment line does: as a heading of the entries below it.
    const bool entry = !comments.begins(line) && !continues;
    blocks_.push_back({entry ? Block::Kind::Entry : Block::Kind::Comment, continues && !entry,
                       all.subspan(i, 1)});
    open = true;
  }
}

}  // namespace batch
