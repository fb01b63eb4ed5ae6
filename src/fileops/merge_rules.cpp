// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_rules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "config/board_settings.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/line_starts.h"
#include "fileops/head_sort.h"
#include "fileops/name_rule.h"
#include "fileops/text_sort.h"

namespace fileops {

namespace {

// Phase 3: drops empty and space-led lines from the end.
void drop_trailing_continuations(Lines& lines, TextRanks* ranks = nullptr);

}  // namespace

// The board settings file is hidden from DIR already; a command interpreter
// that lists hidden files must not make it a new file either.
const std::vector<std::string> kOwnFiles = {
    "QORMGR.DAT", "QORMGR.EXE", "QORMGR.TAG", "QORMGR.TRP", "QORMGRSU.EXE", "QORMGRTM.TMP",
    // the sysop's kept versions, QORMGRED.001 on
    std::string(descriptions::kKeptVersionStem),
    // the merge's journal of its renames, the sizes of the board's files
    ".qormgr-renames", ".qormgr-index", std::string(config::kBoardSettingsFile)};

ListedNames::ListedNames(const std::vector<std::string_view>& names) {
  starts_.reserve(names.size());
  for (std::string_view name : names) starts_.push_back(name.data());
  std::sort(starts_.begin(), starts_.end(), std::less<const char*>());
}

descriptions::LineStarts unlisted_starts(const config::TrapLines& traps,
                                         const std::string& list_file_name) {
  descriptions::LineStarts starts;
  for (const std::string& t : traps)
    if (t != config::kNotUsed) starts.add(t);
  starts.add(list_file_name);
  for (const std::string& own : kOwnFiles) starts.add(own);
  return starts;
}

void remove_unlisted(Lines& lines, const config::TrapLines& traps,
                     const std::string& list_file_name) {
  const descriptions::LineStarts starts = unlisted_starts(traps, list_file_name);
  std::erase_if(lines, [&](std::string_view line) { return line.empty() || starts.begins(line); });
}

void remove_described(Lines& lines, const descriptions::TagList& tags, TextRanks* ranks,
                      const NameFacts& facts) {
  NameRule names(lines, facts.listed, facts.leading_text);
  for (std::string_view name : facts.named_elsewhere) names.named_elsewhere(name);
  // Entries (no comment lines, no empty lines) sorted by text, the last
  // position of a text last among its copies. Every line that begins with s
  // sorts right after the copies of s, so s is a strict prefix of another
  // entry exactly when the next different entry begins with it; of identical
  // entries the last position stays.
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  // Each line's mark: an entry's rank once it is known to stay, kDropped
  // until then; kNoRank for comment lines and empty lines, which stay.
  constexpr std::uint32_t kDropped = kNoRank - 1;
  TextRanks own_marks;
  TextRanks& marks = ranks ? *ranks : own_marks;
  marks.clear();
  marks.reserve(lines.size());
  TopBytesPlacement placed(lines.size());
  std::size_t n = 0;
  for (const std::string_view line : lines) {
    if (line.empty() || comments.begins(line)) {
      marks.push_back(kNoRank);
      continue;
    }
    names.note_entry(marks.size());
    marks.push_back(kDropped);
    placed.count(line);
    ++n;
  }
  std::vector<Entry> entries(n);
  placed.start_placing();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (marks[i] == kDropped) entries[placed.place(lines[i])] = Entry::of(lines[i], i);
  std::vector<Follows> follows(n, Follows::other);
  const TextSort order(entries.data(), follows.data());
  order.sort(entries.data(), placed);
  // Identical texts share a rank; only the copy that stays needs it.
  std::uint32_t rank = 0;
  // The texts lie all over memory in their sorted order; the name rule reads
  // the one after each name, asked of memory some entries ahead.
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0, e; k < entries.size(); k = e, ++rank) {
    if (k + kAhead < entries.size()) __builtin_prefetch(entries[k + kAhead].data);
    e = k + 1;
    while (e < entries.size() && follows[e] == Follows::same) ++e;
    if (names.is_name(entries[k].position)) {
      names.decide(entries, follows, k, e, rank, marks);
      continue;
    }
    const bool extended = e < entries.size() && follows[e] == Follows::extends;
    if (!extended) marks[entries[e - 1].position] = rank;
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (marks[i] == kDropped) continue;
    marks[w] = marks[i];
    lines[w++] = lines[i];
  }
  lines.resize(w);
  marks.resize(w);
}

namespace {

void drop_trailing_continuations(Lines& lines, TextRanks* ranks) {
  while (!lines.empty() && (lines.back().empty() || lines.back().front() == ' ')) lines.pop_back();
  if (ranks) ranks->resize(lines.size());
}

}  // namespace

void clean(Lines& lines, const config::TrapLines& traps, const std::string& list_file_name,
           const descriptions::TagList& tags, TextRanks* ranks, const ListedNames* listed) {
  remove_unlisted(lines, traps, list_file_name);
  remove_described(lines, tags, ranks, NameFacts{listed, {}, nullptr});
  drop_trailing_continuations(lines, ranks);
}

bool holds_comment_line(const Lines& lines, const descriptions::TagList& tags, bool every_slot) {
  descriptions::LineStarts in_use;
  for (const std::string& slot : tags.slots)
    if (every_slot || slot != config::kNotUsed) in_use.add(slot);
  return std::any_of(lines.begin(), lines.end(),
                     [&](std::string_view line) { return in_use.begins(line); });
}

}  // namespace fileops
