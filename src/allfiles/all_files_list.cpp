// SPDX-License-Identifier: GPL-3.0-or-later
#include "allfiles/all_files_list.h"

#include <string_view>
#include <vector>

#include "descriptions/line_starts.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace allfiles {

namespace {

constexpr std::size_t kHeadWidth = 16;
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

void append_relaid(std::string_view line, const descriptions::LineStarts& comments,
                   std::string& out) {
  auto space = line.find(' ');
  std::size_t s = space == std::string_view::npos ? 0 : space + 1;
  if (line.size() <= s || comments.begins(line)) {
    out += line;
    return;
  }
  out += line.substr(0, s);
  if (s < kHeadWidth) out.append(kHeadWidth - s, ' ');
  out += line.substr(s);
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

std::string relaid(const std::string& line, const descriptions::TagList& tags) {
  std::string out;
  append_relaid(line, descriptions::comment_tags(tags), out);
  return out;
}

namespace {

// The section appended to bytes; with out, handed on whenever bytes reaches
// a piece, and at the end.
std::size_t relay_area(const ByteSink* out, std::string& bytes, const std::string& area_name,
                       const std::string& host_path, const descriptions::TagList& tags) {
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
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  bytes += area_banner(area_name);
  for (std::string_view line : file_lines) {
    append_relaid(line, comments, bytes);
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
                        const std::string& host_path, const descriptions::TagList& tags) {
  std::string bytes;
  bytes.reserve(kPiece + 1024);
  return relay_area(&out, bytes, area_name, host_path, tags);
}

std::size_t append_area(std::string& section, const std::string& area_name,
                        const std::string& host_path, const descriptions::TagList& tags) {
  return relay_area(nullptr, section, area_name, host_path, tags);
}

}  // namespace allfiles
