// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/diz_entry.h"

#include "descriptions/entry.h"

namespace fileops {

namespace {

// Cuts a line longer than an entry may be at its last blank within the
// limit that lies after `text_start`; a line with no such blank is cut at
// the limit itself.
void fit(std::string& line, std::size_t text_start) {
  const std::size_t limit = descriptions::kMaxEditedLine;
  if (line.size() <= limit) return;
  const std::size_t blank = line.rfind(' ', limit);
  line.resize(blank != std::string::npos && blank > text_start ? blank : limit);
}

}  // namespace

std::vector<std::string> described_entry(const std::string& name, int name_padding,
                                         const archives::Description& description,
                                         config::DizLayout layout) {
  if (layout == config::DizLayout::Joined || description.shaped_lines.empty())
    return {descriptions::new_entry_line(name, name_padding, description.text)};
  const std::size_t indent =
      name.size() + static_cast<std::size_t>(name_padding > 0 ? name_padding : 0) + 1;
  std::vector<std::string> lines;
  // Each line in its shape: block letters and columns stay as they stood.
  for (const std::string& text : description.shaped_lines) {
    if (lines.size() == kMaxDescriptionLines) break;
    std::string line = lines.empty() ? descriptions::new_entry_line(name, name_padding, {}) + " "
                                     : std::string(indent, ' ');
    line += text;
    fit(line, indent);
    lines.push_back(std::move(line));
  }
  // An empty line that the limit left last has no text after it any more.
  while (lines.size() > 1 && lines.back().size() == indent) lines.pop_back();
  return lines;
}

}  // namespace fileops
