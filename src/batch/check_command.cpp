// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/check_command.h"

#include <algorithm>
#include <map>
#include <set>

#include "batch/dos_name_findings.h"
#include "batch/scratch_dir.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/entry.h"
#include "fileops/entry_operations.h"
#include "fileops/merge_operation.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace batch {

namespace {

constexpr std::size_t kWidestLine = 79;

// A name that no DOS path can reach has no file either.
bool regular_file_at(const std::string& dos_path) {
  try {
    return fileops::regular_file_at(dos_path);
  } catch (const platform::DosError&) {
    return false;
  }
}

// An area as the check reads it.
struct AreaLines {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, int>> entries;  // upper-case name, line number
};

bool is_entry(const std::string& line, const descriptions::TagList& tags) {
  return !line.empty() && line[0] != ' ' && descriptions::comment_tag(line, tags) == 0;
}

// The names a merge of the area would add.
std::vector<std::string> unlisted_names(const Board& board, const config::Area& area,
                                        const std::vector<std::string>& described) {
  const std::string files = config::files_directory_path(area, board.cfg.base_path);
  ScratchDir scratch;
  std::string listing;
  dos::run_builtin_command(
      "DIR " + files + "*.*", [&](std::string_view s) { listing += s; }, [](std::string_view) {});
  write_bytes(scratch.file("listing"), listing);
  descriptions::LineStore lines = fileops::names_in_listing(scratch.file("listing"));
  // The described lines outlive the store: views of them are enough.
  lines.lines.insert(lines.lines.end(), described.begin(), described.end());
  config::Area unsorted = area;
  unsorted.placement = ' ';  // the order does not matter here, and a sort would cost time
  fileops::MergeBoard mb{unsorted, board.cfg.base_path, board.traps, board.tags};
  fileops::clean_and_order(mb, lines);
  std::multiset<std::string_view> before(described.begin(), described.end());
  std::vector<std::string> added;
  for (std::string_view line : lines.lines) {
    auto it = before.find(line);
    if (it != before.end())
      before.erase(it);
    else
      added.emplace_back(line);
  }
  return added;
}

class Checker {
 public:
  Checker(const Board& board, const Reporter& report) : board_(board), report_(report) {}

  // False when the area could not be read.
  bool read(int number) {
    const config::Area& area = board_.areas[number];
    try {
      std::string host =
          platform::resolve(config::descriptions_file_path(area, board_.cfg.base_path));
      AreaLines& a = read_[number];
      if (platform::file_exists(host)) a.lines = descriptions::read_all_lines(host);
      for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (is_entry(a.lines[i], board_.tags))
          a.entries.emplace_back(descriptions::upper_typed(descriptions::name_field(a.lines[i])),
                                 static_cast<int>(i + 1));
      return true;
    } catch (const platform::DosError& e) {
      report_.problem(area_label(area) + ": cannot be read: " + e.what());
      return false;
    }
  }

  // Number of findings for the area.
  std::size_t check(int number, const std::map<std::string, std::set<int>>& areas_of_name) {
    const config::Area& area = board_.areas[number];
    const std::string label = area_label(area);
    const AreaLines& a = read_[number];
    std::size_t found = 0;
    auto finding = [&](const char* kind, const std::string& detail) {
      report_.result(label + ": " + kind + ": " + detail);
      ++found;
    };
    const std::string files = config::files_directory_path(area, board_.cfg.base_path);
    bool files_there = false;
    try {
      files_there = directory_at(files);
    } catch (const platform::DosError&) {
    }
    if (!files_there) {
      report_.problem(label + ": the files directory " + area.files_directory +
                      " does not exist (qormgr merge --create-dirs creates it)");
      ++found;
    }
    std::map<std::string, std::vector<int>> lines_of_name;
    for (const auto& [name, line] : a.entries) {
      lines_of_name[name].push_back(line);
      if (files_there && !regular_file_at(files + name))
        finding("missing", name + " (line " + std::to_string(line) + ")");
    }
    if (files_there)
      for (const std::string& name : unlisted_names(board_, area, a.lines))
        finding("unlisted", name);
    if (files_there)
      for (const NameFinding& f : dos_name_findings_in(platform::resolve(files)))
        finding(f.kind, f.detail);
    for (const auto& [name, lines] : lines_of_name) {
      if (lines.size() < 2) continue;
      std::string at;
      for (int l : lines) at += (at.empty() ? "" : ", ") + std::to_string(l);
      finding("twice", name + " (lines " + at + ")");
    }
    for (const auto& [name, line] : a.entries) {
      auto it = areas_of_name.find(name);
      if (it == areas_of_name.end() || it->second.size() < 2) continue;
      std::string others;
      for (int other : it->second)
        if (other != number)
          others += (others.empty() ? "" : ", ") + area_label(board_.areas[other]);
      finding("elsewhere", name + " (also in " + others + ")");
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
      const std::string& line = a.lines[i];
      std::string at = "line " + std::to_string(i + 1);
      if (line.size() > kWidestLine)
        finding("wide", at + " has " + std::to_string(line.size()) + " characters");
      if (holds_utf8(line)) finding("utf8", at);
    }
    report_.result(label + ": " +
                   (found == 0 ? std::string("no findings")
                               : std::to_string(found) + (found == 1 ? " finding" : " findings")));
    return found;
  }

  const std::map<int, AreaLines>& areas_read() const { return read_; }

 private:
  const Board& board_;
  const Reporter& report_;
  std::map<int, AreaLines> read_;
};

}  // namespace

bool holds_utf8(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    std::size_t follow = 0;
    if (c >= 0xC2 && c <= 0xDF)
      follow = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      follow = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      follow = 3;
    if (follow == 0 || i + follow >= line.size()) continue;
    bool ok = true;
    for (std::size_t k = 1; k <= follow; ++k) {
      auto d = static_cast<unsigned char>(line[i + k]);
      if (d < 0x80 || d > 0xBF) ok = false;
    }
    // After E0, ED, F0 and F4 the second byte has a narrower range.
    auto second = static_cast<unsigned char>(line[i + 1]);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
      ok = false;
    if (ok) return true;
  }
  return false;
}

int check_areas(const Board& board, const std::vector<int>& areas, const Reporter& report) {
  Checker checker(board, report);
  bool unreadable = false;
  // Every area is read for "elsewhere", the ones asked for are reported.
  for (int number = 1; number <= board.areas.count(); ++number) {
    const config::Area& area = board.areas[number];
    if (area.files_directory.empty() || area.files_directory[0] == '*') continue;
    bool asked = std::find(areas.begin(), areas.end(), number) != areas.end();
    if (!checker.read(number) && asked) unreadable = true;
  }
  std::map<std::string, std::set<int>> areas_of_name;
  for (const auto& [number, a] : checker.areas_read())
    for (const auto& entry : a.entries) areas_of_name[entry.first].insert(number);
  std::size_t found = 0;
  for (int number : areas) {
    if (!checker.areas_read().count(number)) continue;
    report.step("checking " + area_label(board.areas[number]));
    found += checker.check(number, areas_of_name);
  }
  return found == 0 && !unreadable ? 0 : 1;
}

}  // namespace batch
