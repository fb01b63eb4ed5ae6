#include "fileops/merge_rules.h"

#include <algorithm>
#include <unordered_map>

#include "config/board_settings.h"
#include "descriptions/entry.h"

namespace fileops {

// The board settings file is hidden from DIR already; a command interpreter
// that lists hidden files must not make it a new file either.
const std::vector<std::string> kOwnFiles = {"QORMGR.DAT",
                                            "QORMGR.EXE",
                                            "QORMGR.TAG",
                                            "QORMGR.TRP",
                                            "QORMGRSU.EXE",
                                            "QORMGRTM.TMP",
                                            std::string(config::kBoardSettingsFile)};

namespace {

bool begins_with(const std::string& line, const std::string& start) {
  return line.size() >= start.size() && line.compare(0, start.size(), start) == 0;
}

}  // namespace

void remove_unlisted(std::vector<std::string>& lines, const config::TrapLines& traps,
                     const std::string& list_file_name) {
  std::vector<const std::string*> starts;
  for (const std::string& t : traps)
    if (!t.empty() && t != config::kNotUsed) starts.push_back(&t);
  if (!list_file_name.empty()) starts.push_back(&list_file_name);
  for (const std::string& own : kOwnFiles) starts.push_back(&own);
  std::erase_if(lines, [&](const std::string& line) {
    if (line.empty()) return true;
    return std::any_of(starts.begin(), starts.end(),
                       [&](const std::string* s) { return begins_with(line, *s); });
  });
}

void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags) {
  // Entries (non-comment lines) in byte order: every line that begins with s
  // sorts right after s, so s is a strict prefix of another entry exactly when
  // the next different entry begins with it.
  std::vector<std::string_view> entries;
  std::vector<bool> comment(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    comment[i] = descriptions::comment_tag(lines[i], tags) != 0;
    if (!comment[i]) entries.push_back(lines[i]);
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  std::unordered_map<std::string_view, bool> extended;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    bool is_prefix =
        k + 1 < entries.size() && entries[k + 1].substr(0, entries[k].size()) == entries[k];
    extended.emplace(entries[k], is_prefix);
  }
  // The last of identical entries stays.
  std::unordered_map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!comment[i]) last[lines[i]] = i;
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (comment[i] || lines[i].empty()) {
      kept.push_back(std::move(lines[i]));
      continue;
    }
    std::string_view text = lines[i];
    if (!extended.at(text) && last.at(text) == i) kept.push_back(std::move(lines[i]));
  }
  lines = std::move(kept);
}

void drop_trailing_continuations(std::vector<std::string>& lines) {
  while (!lines.empty() && (lines.back().empty() || lines.back().front() == ' ')) lines.pop_back();
}

void clean(std::vector<std::string>& lines, const config::TrapLines& traps,
           const std::string& list_file_name, const descriptions::TagList& tags) {
  remove_unlisted(lines, traps, list_file_name);
  remove_described(lines, tags);
  drop_trailing_continuations(lines);
}

std::string_view name_key(const std::string& line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  return std::string_view(line).substr(0, std::min(line.size(), p + 3));
}

void sort_by_name(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    std::string_view ka = name_key(a), kb = name_key(b);
    if (ka != kb) return ka < kb;
    return a < b;
  });
}

void sort_whole_lines(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end());
}

bool holds_comment_line(const std::vector<std::string>& lines, const descriptions::TagList& tags,
                        bool every_slot) {
  descriptions::TagList in_use = tags;
  if (!every_slot)
    for (std::string& slot : in_use.slots)
      if (slot == config::kNotUsed) slot.clear();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return descriptions::comment_tag(line, in_use) != 0;
  });
}

}  // namespace fileops
