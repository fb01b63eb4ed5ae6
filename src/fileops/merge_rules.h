// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules by which a merge cleans and orders a descriptions list. They are
// an optimisation of the plain statement in merge_reference.h, and give
// exactly its results (the tests and the fuzz target compare them): the plain
// rules copy whole strings and compare them from their first byte each time,
// while these sort views once, by radix on eight bytes at a time (text_sort.h,
// head_sort.h), and pass the order the cleaning found on to the sort. They take the lines as views
// (descriptions::LineStore holds a merge's lines so) and move only views.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/trap_lines.h"
#include "descriptions/line_starts.h"
#include "descriptions/tags.h"

namespace fileops {

using Lines = std::vector<std::string_view>;

// The order by text that the duplicate removal finds, passed on to the sort
// by name: for each line the rank of its text among the lines' texts
// (identical texts share a rank), or kNoRank for a line it does not sort
// (a comment line).
using TextRanks = std::vector<std::uint32_t>;
inline constexpr std::uint32_t kNoRank = UINT32_MAX;

// Lines that begin with these are the manager's own files, never listed.
extern const std::vector<std::string> kOwnFiles;

// The starts of the lines that phase 1 removes (besides empty lines).
descriptions::LineStarts unlisted_starts(const config::TrapLines& traps,
                                         const std::string& list_file_name);

// Phase 1: removes lines that begin with a trap line in use, empty lines, lines
// that begin with the area's list file name or with one of the manager's own
// files. An empty trap line or list file name removes nothing.
void remove_unlisted(Lines& lines, const config::TrapLines& traps,
                     const std::string& list_file_name);

// The listed names among a merge's lines, known by where their text lies: a
// line whose text begins in a listed name's memory is that name. Names lie
// one after the other as they were listed, so they are kept as the stretches
// of memory they fill, a few for a whole listing.
class ListedNames {
 public:
  ListedNames() = default;
  explicit ListedNames(const std::vector<std::string_view>& names);
  bool has(const char* text) const {
    auto after = std::upper_bound(
        spans_.begin(), spans_.end(), text,
        [](const char* t, const Span& s) { return std::less<const char*>()(t, s.begin); });
    return after != spans_.begin() && std::less<const char*>()(text, after[-1].end);
  }

 private:
  struct Span {
    const char* begin;
    const char* end;
  };
  std::vector<Span> spans_;  // in address order, apart
};

// What the name rule (name_rule.h) knows beyond the lines themselves.
struct NameFacts {
  // The listed names among the lines, known by where their text lies.
  const ListedNames* listed = nullptr;
  // Names whose entries stand outside the lines (in a file's leading block).
  std::vector<std::string_view> named_elsewhere;
  // Where the text of the file's leading block begins: it names no file.
  const char* leading_text = nullptr;
};

// Phase 2: a line goes when another line that is no comment line begins with
// it; of identical lines the last stays. (The rule restarts from the first
// line after each removal; the lines that survive are those that are no
// strict prefix of another entry and the last of their text, comment lines
// always.)
// A line that is a name alone goes instead by the name rule of
// name_rule.h. With `ranks`, they are set for the lines that stay.
void remove_described(Lines& lines, const descriptions::TagList& tags, TextRanks* ranks = nullptr,
                      const NameFacts& facts = {});

// Phases 1 to 3; the names alone go by the name rule of name_rule.h, the
// listed names among them those that `listed` holds.
void clean(Lines& lines, const config::TrapLines& traps, const std::string& list_file_name,
           const descriptions::TagList& tags, TextRanks* ranks = nullptr,
           const ListedNames* listed = nullptr);

// The sort key: the first p + 3 characters, p being the position of the first
// "." (0 when there is none).
std::string_view name_key(std::string_view line);

// Stable sort by key, then by whole line.
// The ranks of the lines' texts, when given, spare looking at the texts again.
void sort_by_name(Lines& lines, const TextRanks* ranks = nullptr);
// The same order of the lines at the places `at` alone, given as their places;
// identical lines in the order of their places.
std::vector<std::uint32_t> name_order(const Lines& lines, const std::vector<std::uint32_t>& at);
// Stable sort by whole line (the single-entry merge's list of strings).
void sort_whole_lines(std::vector<std::string>& lines);

// A line that begins with a tag whose slot is in use (the directory merge);
// with every_slot, the "*** NOT USED ***" marker counts too (the single-entry merge).
bool holds_comment_line(const Lines& lines, const descriptions::TagList& tags, bool every_slot);

}  // namespace fileops
