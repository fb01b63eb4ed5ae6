// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entries of several lines. A line that begins with a space or a TAB
// continues the entry (or comment line) above it, and so does a loose line:
// one that begins in column 1 but names no file of the area, whose first
// word is no NAME.EXT name (PCBoard and Maximus lines with "|" or "+" in
// column 1, a FILE_ID.DIZ pasted without indent, a blurb), and that is no
// comment line. The two, with every such line that follows, are one block,
// and whatever deletes, moves or places an entry does so with its block. A
// continuation line with no entry above it belongs to the file's leading
// block (its header).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "descriptions/dos_name_key.h"
#include "descriptions/line_starts.h"

namespace descriptions {

// The files of an area, as an entry's name may give them: in any case, by
// their DOS names or their host names (descriptions/dos_name_key.h). They
// are asked for only when a line's kind depends on them (a line in column 1
// that is not shaped as a DOS name), which on most areas is never: the
// names are then gathered when first needed.
class AreaFiles {
 public:
  using Gatherer = std::function<std::vector<std::string>()>;
  AreaFiles() = default;
  explicit AreaFiles(Gatherer gather) : gather_(std::move(gather)) {}
  void add(std::string_view name);
  // Whether the name (an entry's first word or quoted name) is one of the files'.
  bool holds(std::string_view name) const;

 private:
  mutable Gatherer gather_;
  mutable std::unordered_set<std::string> keys_;
};

// What tells, in one area, the lines that begin an entry from those that
// continue one.
struct EntryRule {
  LineStarts comments;  // comment lines begin blocks of their own
  AreaFiles files;
};

// A line in column 1 that continues the entry above it.
bool is_loose_line(std::string_view line, const EntryRule& rule);

inline bool continues_entry(std::string_view line, const EntryRule& rule) {
  if (line.empty()) return false;
  if (line.front() == ' ' || line.front() == '\t') return true;
  return is_loose_line(line, rule);
}

// continues_entry's answer where the line alone tells it; kAskFiles where
// only the area's files can. It reads nothing but the line and the comment
// tags, so that many threads may ask it at once.
enum class LineShape : std::uint8_t { kBegins, kContinues, kAskFiles };
LineShape shape_of_line(std::string_view line, const EntryRule& rule);

// An indented line of a file's leading block that is an entry all the same:
// its first word, after the blanks, names a file of the area (a file whose
// entries all begin in column 2). Empty when the line is none.
std::string_view column_two_name(std::string_view line, const EntryRule& rule);

// The DOS and host names of the entries of a host directory (none when it
// cannot be listed), as AreaFiles gathers them.
std::vector<std::string> names_in_directory(const std::string& host_dir);

// How many lines the block that begins at index `first` has: the line and
// the continuation lines under it, with the empty lines between them (not
// the empty lines after the last). A continuation line's block is itself.
template <class Lines>
std::size_t block_size_at(const Lines& lines, std::size_t first, const EntryRule& rule) {
  if (first >= lines.size()) return 0;
  if (continues_entry(lines[first], rule)) return 1;
  std::size_t end = first + 1;
  for (std::size_t k = end; k < lines.size(); ++k) {
    if (continues_entry(lines[k], rule))
      end = k + 1;
    else if (!std::string_view(lines[k]).empty())
      break;
  }
  return end - first;
}

// The names of the column-two entries of the leading block of a file's lines
// from index `first` (its first line that is not empty), as
// column_two_name gives them.
template <class Lines>
std::vector<std::string_view> column_two_names(const Lines& lines, std::size_t first,
                                               const EntryRule& rule) {
  std::vector<std::string_view> names;
  for (std::size_t k = first; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    if (line.empty()) continue;
    if (!continues_entry(line, rule)) break;
    if (const std::string_view name = column_two_name(line, rule); !name.empty())
      names.push_back(name);
  }
  return names;
}

// Each name the lines' entries give (entry_name's), with its line's index:
// the entries (comment lines are none), and the column-two entries of the
// leading block.
template <class Lines, class Visit>
void visit_entry_names(const Lines& lines, const EntryRule& rule, const Visit& visit) {
  bool leading = true;  // no entry or comment line above yet
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    std::string_view name;
    if (!continues_entry(line, rule)) {
      leading = false;
      if (!rule.comments.begins(line)) name = entry_name(line);
    } else if (leading) {
      name = column_two_name(line, rule);
    }
    if (!name.empty()) visit(name, i);
  }
}

}  // namespace descriptions
