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
#include "platform/parallel.h"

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
  const std::less<const char*> before;
  std::vector<Span> spans;
  for (std::string_view name : names) {
    // An empty name is no line of a merge (empty lines go first).
    if (name.empty()) continue;
    const Span s{name.data(), name.data() + name.size()};
    if (!spans.empty() && spans.back().end == s.begin)
      spans.back().end = s.end;
    else
      spans.push_back(s);
  }
  std::sort(spans.begin(), spans.end(),
            [&](const Span& a, const Span& b) { return before(a.begin, b.begin); });
  for (const Span& s : spans) {
    if (!spans_.empty() && !before(spans_.back().end, s.begin)) {
      if (before(spans_.back().end, s.end)) spans_.back().end = s.end;
    } else {
      spans_.push_back(s);
    }
  }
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

namespace {

// A run of sorted entries of one text, and the rank of that text.
struct Run {
  std::size_t first, end;
  std::uint32_t rank;
};

// Which copy of each text stays, each text a run of the sorted entries:
// identical texts share a rank, and only the copy that stays gets it. The
// entries are shared among the cores in slices of whole runs, each slice's
// ranks following those of the slices before it; a name alone whose whole
// group must be looked at is decided afterwards, here, in the order of the
// runs (a group's decision does not depend on which of its runs comes first).
void decide_runs(const Entries& entries, const std::vector<Follows>& follows, NameRule& names,
                 TextRanks& marks) {
  const std::size_t n = entries.size();
  const std::size_t slices = platform::parallel_threads(n, kItemsPerThread);
  auto run_start = [&](std::size_t at) {
    while (at < n && at > 0 && follows[at] == Follows::same) ++at;
    return at;
  };
  std::vector<std::size_t> starts(slices + 1, n);
  for (std::size_t s = 0; s < slices; ++s) starts[s] = run_start(n * s / slices);
  std::vector<std::uint32_t> first_rank(slices + 1, 0);
  platform::parallel_for(
      slices,
      [&](std::size_t s) {
        std::uint32_t runs = 0;
        for (std::size_t k = starts[s]; k < starts[s + 1]; ++k)
          runs += k == 0 || follows[k] != Follows::same;
        first_rank[s + 1] = runs;
      },
      1);
  for (std::size_t s = 0; s < slices; ++s) first_rank[s + 1] += first_rank[s];
  std::vector<std::vector<Run>> groups(slices);
  const NameRule& rule = names;
  platform::parallel_for(
      slices,
      [&](std::size_t s) {
        // The texts lie all over memory in their sorted order; the name rule
        // reads the one after each name, asked of memory some entries ahead.
        constexpr std::size_t kAhead = 16;
        std::uint32_t rank = first_rank[s];
        for (std::size_t k = starts[s], e; k < starts[s + 1]; k = e, ++rank) {
          if (k + kAhead < n) __builtin_prefetch(entries[k + kAhead].data);
          e = k + 1;
          while (e < n && follows[e] == Follows::same) ++e;
          if (rule.is_name(entries[k].position)) {
            if (!rule.decide_alone(entries, follows, k, e, rank, marks))
              groups[s].push_back(Run{k, e, rank});
            continue;
          }
          // Of identical texts the last position stays, unless a longer
          // text begins with them.
          const bool extended = e < n && follows[e] == Follows::extends;
          if (!extended) marks[entries[e - 1].position] = rank;
        }
      },
      1);
  for (const std::vector<Run>& slice : groups)
    for (const Run& r : slice) names.decide(entries, follows, r.first, r.end, r.rank, marks);
}

}  // namespace

void remove_described(Lines& lines, const descriptions::TagList& tags, TextRanks* ranks,
                      const NameFacts& facts) {
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  remove_described_names(lines, comments, facts.leading_text);
  NameRule names(lines, facts.listed, facts.leading_text);
  for (std::string_view name : facts.named_elsewhere) names.named_elsewhere(name);
  // Entries (no comment lines, no empty lines) sorted by text, the last
  // position of a text last among its copies. Every line that begins with s
  // sorts right after the copies of s, so s is a strict prefix of another
  // entry exactly when the next different entry begins with it; of identical
  // entries the last position stays.
  // Each line's mark: an entry's rank once it is known to stay, kDropped
  // until then; kNoRank for comment lines and empty lines, which stay.
  constexpr std::uint32_t kDropped = kNoRank - 1;
  TextRanks own_marks;
  TextRanks& marks = ranks ? *ranks : own_marks;
  marks.assign(lines.size(), kNoRank);
  // The lines are noted, counted by their first bytes and placed on all
  // cores, a slice of the lines each; what the name rule keeps of a few
  // lines beyond their shape is noted afterwards, here, in their order.
  const std::size_t slices = platform::parallel_threads(lines.size(), kItemsPerThread);
  std::vector<TopBytesPlacement> counted(slices, TopBytesPlacement(lines.size()));
  std::vector<std::vector<std::uint32_t>> noted_later(slices);
  const NameRule& shapes = names;
  platform::parallel_for_slices(lines.size(), kItemsPerThread,
                                [&](std::size_t s, std::size_t first, std::size_t last) {
                                  for (std::size_t i = first; i < last; ++i) {
                                    const std::string_view line = lines[i];
                                    if (line.empty() || comments.begins(line)) continue;
                                    if (shapes.note_shape(i))
                                      noted_later[s].push_back(static_cast<std::uint32_t>(i));
                                    marks[i] = kDropped;
                                    counted[s].count(line);
                                  }
                                });
  for (const std::vector<std::uint32_t>& slice : noted_later)
    for (std::uint32_t i : slice) names.note_rest(i);
  TopBytesPlacement placed(lines.size());
  placed.place_in_slices(counted);
  const std::size_t n = placed.items();
  Entries entries(n);
  platform::parallel_for_slices(lines.size(), kItemsPerThread,
                                [&](std::size_t s, std::size_t first, std::size_t last) {
                                  for (std::size_t i = first; i < last; ++i)
                                    if (marks[i] == kDropped)
                                      entries[counted[s].place(lines[i])] = Entry::of(lines[i], i);
                                });
  std::vector<Follows> follows(n, Follows::other);
  const TextSort order(entries.data(), follows.data());
  order.sort(entries.data(), placed);
  decide_runs(entries, follows, names, marks);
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
