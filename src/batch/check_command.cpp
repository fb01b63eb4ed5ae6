// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/check_command.h"

#include <dirent.h>

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <unordered_map>

#include "batch/dos_name_findings.h"
#include "batch/files_directory.h"
#include "batch/line_findings.h"
#include "descriptions/blocks.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/entry.h"
#include "descriptions/line_store.h"
#include "fileops/area_entry_rule.h"
#include "fileops/merge_operation.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace batch {

namespace {

// An area as the check reads it: the file's bytes, its lines as views of
// them, and its entries' names in capitals with their line numbers.
struct AreaLines {
  descriptions::LineStore lines;
  struct Entry {
    std::string name;
    int line;
  };
  std::vector<Entry> entries;
  descriptions::EntryRule rule;
};

// The names a merge of the area would add: the listing's names go through
// the merge's cleaning with the described lines, and what comes out that the
// file did not hold is new.
std::vector<std::string> unlisted_names(const config::Board& board, const config::Area& area,
                                        const FilesDirectory& files,
                                        const std::vector<std::string_view>& described) {
  descriptions::LineStore lines;
  lines.lines.reserve(files.listed().size() + described.size());
  for (const std::string& name : files.listed()) lines.append(name);
  // The described lines outlive the store: views of them are enough.
  lines.lines.insert(lines.lines.end(), described.begin(), described.end());
  // The lines above the file's first entry are no description of the last name.
  for (std::string_view line : described)
    if (!line.empty()) {
      lines.file_start = line.data();
      break;
    }
  config::Area unsorted = area;
  unsorted.placement =
      config::Placement::First;  // the order does not matter here, and a sort would cost time
  config::BoardArea mb{board, unsorted};
  const std::vector<std::string_view> names(
      lines.lines.begin(),
      lines.lines.begin() + static_cast<std::ptrdiff_t>(files.listed().size()));
  fileops::clean_and_order(mb, lines, names);
  std::vector<std::string_view> before(described);
  std::sort(before.begin(), before.end());
  std::vector<bool> taken(before.size(), false);
  std::vector<std::string> added;
  for (std::string_view line : lines.lines) {
    // Each line of the file stands for one line of the result.
    auto it = std::lower_bound(before.begin(), before.end(), line);
    std::size_t at = static_cast<std::size_t>(it - before.begin());
    while (at < before.size() && before[at] == line && taken[at]) ++at;
    if (at < before.size() && before[at] == line)
      taken[at] = true;
    else
      added.emplace_back(line);
  }
  return added;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

class Checker {
 public:
  Checker(const config::Board& board, const Reporter& report) : board_(board), report_(report) {}

  // False when the area could not be read.
  bool read(int number) {
    const config::Area& area = board_.areas[number];
    try {
      std::string host =
          platform::resolve(config::descriptions_file_path(area, board_.cfg.base_path));
      AreaLines& a = read_[number];
      if (platform::file_is_there(host)) a.lines.append_file(host);
      a.rule = fileops::area_entry_rule(area, board_.cfg.base_path, board_.tags);
      descriptions::visit_entry_names(
          a.lines.lines, a.rule, [&](std::string_view name, std::size_t i) {
            a.entries.push_back({descriptions::dos_name_key(name), static_cast<int>(i + 1)});
          });
      return true;
    } catch (const platform::DosError& e) {
      read_.erase(number);
      report_.problem(area_label(area) + ": cannot be read: " + e.what());
      return false;
    } catch (const std::bad_alloc&) {
      read_.erase(number);
      report_.problem(area_label(area) + ": cannot be read: out of memory");
      return false;
    }
  }

  // The names listed in more than one area, with those areas in their
  // order, for "elsewhere": every name of every area read, sorted once.
  void index_names() {
    std::vector<std::pair<std::string_view, int>> names;
    for (const auto& [number, a] : read_)
      for (const AreaLines::Entry& e : a.entries) names.emplace_back(e.name, number);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::size_t i = 0; i < names.size();) {
      std::size_t end = i + 1;
      while (end < names.size() && names[end].first == names[i].first) ++end;
      if (end - i > 1) {
        std::vector<int>& areas = areas_of_name_[names[i].first];
        for (std::size_t k = i; k < end; ++k) areas.push_back(names[k].second);
      }
      i = end;
    }
  }

  // Number of findings for the area.
  std::size_t check(int number) {
    const config::Area& area = board_.areas[number];
    const std::string label = area_label(area);
    const AreaLines& a = read_.at(number);
    std::size_t found = 0;
    auto finding = [&](const char* kind, const std::string& detail) {
      report_.result(label + ": " + kind + ": " + detail);
      ++found;
    };
    const std::string files_dos = config::files_directory_path(area, board_.cfg.base_path);
    std::string files_host;
    try {
      if (directory_at(files_dos)) files_host = platform::resolve(files_dos);
    } catch (const platform::DosError&) {
    }
    if (files_host.empty()) {
      report_.problem(label + ": the files directory " + area.files_directory +
                      " does not exist (qormgr merge --create-dirs creates it)");
      ++found;
    } else {
      // The check runs no command line, not even through COMSPEC: it reads
      // the directory itself, once for all its findings, as the built-in DIR
      // lists it. A check starts no program of the sysop's and stays fast on
      // big areas; with COMSPEC set, "unlisted" is what the built-in
      // interpreter's listing would give the merge.
      std::optional<FilesDirectory> listed;
      try {
        listed.emplace(files_host);
      } catch (const platform::DosError& e) {
        // No findings from a folder that cannot be read: every entry would
        // pass for missing.
        report_.problem(label + ": the files directory " + area.files_directory +
                        " cannot be listed: " + e.what());
        unlistable_ = true;
        return found;
      }
      const FilesDirectory& files = *listed;
      for (const AreaLines::Entry& e : a.entries)
        if (!files.has_file(e.name))
          finding("missing", e.name + " (line " + std::to_string(e.line) + ")");
      for (const std::string& name : unlisted_names(board_, area, files, a.lines.lines))
        finding("unlisted", name);
      for (const NameFinding& f : dos_name_findings(files.entries())) finding(f.kind, f.detail);
    }
    for (const std::string& kept : kept_versions(area))
      finding("kept", kept + " holds the sysop's changes of " + area.list_file_name +
                          ", kept when another program changed it");
    report_twice(a, finding);
    report_elsewhere(number, a, finding);
    const auto& lines = a.lines.lines;
    if (auto block = leading_block(lines, a.rule)) {
      finding("orphan", block->first == block->second ? "line " + std::to_string(block->first)
                                                      : "lines " + std::to_string(block->first) +
                                                            "-" + std::to_string(block->second));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      const std::string at = "line " + std::to_string(i + 1);
      if (line.size() > kWidestLine)
        finding("wide", at + " has " + std::to_string(line.size()) + " characters");
      if (holds_utf8_text(line)) finding("utf8", at);
    }
    report_.result(label + ": " +
                   (found == 0 ? std::string("no findings")
                               : std::to_string(found) + (found == 1 ? " finding" : " findings")));
    return found;
  }

  bool has_read(int number) const { return read_.count(number) != 0; }
  bool met_unlistable() const { return unlistable_; }

 private:
  // The kept versions in the area's list directory, by their DOS names.
  std::vector<std::string> kept_versions(const config::Area& area) const {
    std::vector<std::string> kept;
    try {
      const std::string dir =
          platform::resolve(config::full_path(area.list_directory, board_.cfg.base_path));
      // A plain read of the names: a kept version's name is an 8.3 one, so
      // no alias need be made for the others.
      if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
          if (descriptions::is_kept_version_name(e->d_name))
            kept.push_back(platform::upper_ascii(e->d_name));
        ::closedir(d);
      }
      std::sort(kept.begin(), kept.end());
    } catch (const platform::DosError&) {
      // A list directory that cannot be read was reported by the read.
    }
    return kept;
  }

  template <class Finding>
  void report_twice(const AreaLines& a, const Finding& finding) const {
    std::vector<const AreaLines::Entry*> by_name;
    by_name.reserve(a.entries.size());
    for (const AreaLines::Entry& e : a.entries) by_name.push_back(&e);
    std::stable_sort(by_name.begin(), by_name.end(),
                     [](const auto* x, const auto* y) { return x->name < y->name; });
    for (std::size_t i = 0; i < by_name.size();) {
      std::size_t end = i + 1;
      while (end < by_name.size() && by_name[end]->name == by_name[i]->name) ++end;
      if (end - i > 1) {
        std::vector<std::string> at;
        for (std::size_t k = i; k < end; ++k) at.push_back(std::to_string(by_name[k]->line));
        finding("twice", by_name[i]->name + " (lines " + joined(at) + ")");
      }
      i = end;
    }
  }

  template <class Finding>
  void report_elsewhere(int number, const AreaLines& a, const Finding& finding) const {
    if (areas_of_name_.empty()) return;
    for (const AreaLines::Entry& e : a.entries) {
      auto it = areas_of_name_.find(e.name);
      if (it == areas_of_name_.end()) continue;
      std::vector<std::string> others;
      for (int other : it->second)
        if (other != number) others.push_back(area_label(board_.areas[other]));
      finding("elsewhere", e.name + " (also in " + joined(others) + ")");
    }
  }

  const config::Board& board_;
  const Reporter& report_;
  std::map<int, AreaLines> read_;
  // Views of the entries' names, which stay where they are once all are read.
  std::unordered_map<std::string_view, std::vector<int>> areas_of_name_;
  bool unlistable_ = false;
};

}  // namespace

int check_areas(const config::Board& board, const std::vector<int>& areas, const Reporter& report) {
  Checker checker(board, report);
  bool unreadable = false;
  // Every area is read for "elsewhere", the ones asked for are reported.
  for (int number = 1; number <= board.areas.count(); ++number) {
    const config::Area& area = board.areas[number];
    if (area.files_directory.empty() || area.files_directory[0] == '*') continue;
    bool asked = std::find(areas.begin(), areas.end(), number) != areas.end();
    if (!checker.read(number) && asked) unreadable = true;
  }
  checker.index_names();
  std::size_t found = 0;
  for (int number : areas) {
    if (!checker.has_read(number)) continue;
    report.step("checking " + area_label(board.areas[number]));
    try {
      found += checker.check(number);
    } catch (const std::bad_alloc&) {
      report.problem(area_label(board.areas[number]) + ": out of memory; not checked");
      unreadable = true;
    }
  }
  return found == 0 && !unreadable && !checker.met_unlistable() ? 0 : 1;
}

}  // namespace batch
