// SPDX-License-Identifier: GPL-3.0-or-later
#include "allfiles/all_files_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "descriptions/blocks.h"
#include "descriptions/line_starts.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace allfiles {

namespace {

constexpr std::size_t kHeadWidth = 16;
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

void Relayer::append(std::string_view line, std::string& out) {
  constexpr std::size_t kWidest = 79;
  if (line.empty()) {
    out += line;
    return;
  }
  if (descriptions::continues_entry(line, rule_)) {
    if (shift_ > 0) {
      // Moved right only as far as keeps a line that fit within 79 columns.
      std::size_t room = line.size() < kWidest ? kWidest - line.size() : 0;
      if (line.size() > kWidest) room = static_cast<std::size_t>(shift_);
      out.append(std::min(room, static_cast<std::size_t>(shift_)), ' ');
    } else if (shift_ < 0) {
      const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
      line.remove_prefix(std::min(blanks, static_cast<std::size_t>(-shift_)));
    }
    out += line;
    return;
  }
  shift_ = 0;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos || rule_.comments.begins(line) || space + 1 >= line.size()) {
    out += line;
    return;
  }
  // Where the description stands in the file, and where it goes.
  std::size_t from = space + 1;
  if (aligned_) from = std::min(line.find_first_not_of(' ', space), line.size());
  if (from >= line.size()) {  // a name and blanks: no description to place
    out += line;
    return;
  }
  const std::size_t head = aligned_ ? space + 1 : from;
  std::size_t to = std::max(kHeadWidth, head);
  // A line that fit in 79 columns still does: its description moves less.
  if (to > from && line.size() <= kWidest && line.size() + (to - from) > kWidest)
    to = std::max(head, from + (kWidest - line.size()));
  out += line.substr(0, head);
  out.append(to - head, ' ');
  out += line.substr(from);
  shift_ = static_cast<long>(to) - static_cast<long>(from);
}

std::string area_banner(const std::string& area_name) {
  const std::string stars(79, '*');
  return " \r\n" + stars + "\r\n*************** " + area_name + " ***************\r\n" + stars +
         "\r\n";
}

std::string list_title(const std::string& board_name) {
  return "*** List of ALL Files on - " + board_name + " ***";
}

std::vector<int> included_areas(const config::AreaList& areas) {
  std::vector<int> included;
  for (int i = 1; i <= areas.count(); ++i)
    if (areas[i].in_all_files_list) included.push_back(i);
  return included;
}

std::string relaid(const std::string& line, const descriptions::TagList& tags, bool aligned) {
  std::string out;
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags);
  Relayer(rule, aligned).append(line, out);
  return out;
}

namespace {

// The section appended to bytes; with out, handed on whenever bytes reaches
// a piece, and at the end.
std::size_t relay_area(const ByteSink* out, std::string& bytes, const std::string& area_name,
                       const std::string& host_path, const descriptions::EntryRule& rule,
                       bool aligned) {
  // The file is read first, as it is nearly always there; only when that
  // fails is a missing one made empty and the reading tried again. It is
  // read whole and its lines taken as views into it.
  std::string text;
  try {
    text = platform::read_regular_file(host_path);
  } catch (const platform::DosError&) {
    platform::create_if_missing(host_path);
    text = platform::read_regular_file(host_path);
  }
  // Lines end in the list with CR LF whatever the area's file ends them with.
  std::vector<std::string_view> file_lines;
  platform::split_lines(text, platform::line_ends_of(text), file_lines);
  if (file_lines.empty()) return 0;
  Relayer relayer(rule, aligned);
  bytes += area_banner(area_name);
  for (std::string_view line : file_lines) {
    relayer.append(line, bytes);
    bytes += "\r\n";
    if (out && bytes.size() >= kPiece) {
      (*out)(bytes);
      bytes.clear();
    }
  }
  if (out && !bytes.empty()) (*out)(bytes);
  return file_lines.size() + 4;
}

}  // namespace

std::size_t append_area(const ByteSink& out, const std::string& area_name,
                        const std::string& host_path, const descriptions::EntryRule& rule,
                        bool aligned) {
  std::string bytes;
  bytes.reserve(kPiece + 1024);
  return relay_area(&out, bytes, area_name, host_path, rule, aligned);
}

std::size_t append_area(std::string& section, const std::string& area_name,
                        const std::string& host_path, const descriptions::EntryRule& rule,
                        bool aligned) {
  return relay_area(nullptr, section, area_name, host_path, rule, aligned);
}

}  // namespace allfiles
