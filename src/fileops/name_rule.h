// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Phase 2 of the cleaning for names alone (descriptions/dos_name_key.h): a
// listed name or a bare entry goes only when another entry names the same
// file (its name, in any case), not when another line merely begins with its
// text (A.B stays beside A.BAT, README. beside README.TXT). Of names alone
// that name one file and no entry describes, one stays: one of the file's
// (the last) rather than a listed one.
//
// The duplicate removal asks it run by run of its entries sorted by text. A
// name in its own DOS form (FOO.ZIP: what nearly every name is) finds the
// entries of its name among the texts sorted right after it, so it costs no
// lookup; the few names in another form (small letters, a long name, a final
// dot) are gathered by their DOS name before the runs are looked at.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "descriptions/line_starts.h"
#include "fileops/merge_rules.h"
#include "fileops/text_sort.h"

namespace fileops {

// Before the duplicate removal: removes every name alone in its own DOS
// form that another entry of the lines names (a text that begins with the
// name and a blank, the leading text not counted). The rule removes every
// copy of such a name whatever else it finds, and nothing it decides of the
// other lines depends on them; a merge lists a name for every file that has
// an entry, so the sort is spared about half of its lines. Empty lines and
// comment lines stay, as the rule leaves them. The lines kept keep their
// order, in the same list.
void remove_described_names(Lines& lines, const descriptions::LineStarts& comments,
                            const char* leading_text);

class NameRule {
 public:
  // The text that begins at `leading_text` (a file's leading block) names
  // no file and is no name alone.
  NameRule(const Lines& lines, const ListedNames* listed, const char* leading_text = nullptr)
      : lines_(lines),
        listed_(listed),
        leading_text_(leading_text),
        alone_(lines.size(), 0),
        in_form_(lines.size(), 0) {}

  // A name whose file has an entry that is none of the lines.
  void named_elsewhere(std::string_view name);
  // Before the sort, each entry line once (no comment line, no empty line).
  void note_entry(std::size_t position) {
    if (note_shape(position)) note_rest(position);
  }
  // note_entry in two steps: the shape of the line, which changes nothing
  // but what is kept of that line, so that many threads may note lines at
  // once; true when the line needs the rest, which only one thread may note.
  bool note_shape(std::size_t position) const;
  void note_rest(std::size_t position);
  // Whether the line is a name alone, as note_entry found it.
  bool is_name(std::size_t position) const { return alone_[position]; }
  // After the sort: the copies in sorted[first, end), one text, a name alone:
  // those that stay get `rank` in marks. `follows` is the sort's note of how
  // each sorted text stands to the one before it.
  void decide(const Entries& sorted, const std::vector<Follows>& follows, std::size_t first,
              std::size_t end, std::uint32_t rank, TextRanks& marks);
  // The same for the usual name, in its own form and of no other form, which
  // is decided by its copies and the texts after them alone; false, with
  // nothing marked, for a name whose whole group decide must look at. It
  // changes nothing but the marks of its copies, so that runs of it may be
  // decided on several threads at once.
  bool decide_alone(const Entries& sorted, const std::vector<Follows>& follows, std::size_t first,
                    std::size_t end, std::uint32_t rank, TextRanks& marks) const;

 private:
  // Whether an entry of the sorted ones names `key` in its own DOS form:
  // its text begins with the key and a blank. From 0 the key is looked for;
  // from another place, the texts there are the first after the key's own.
  bool named_in_sorted(const Entries& sorted, std::size_t from, std::string_view key) const;
  // The positions of the names alone of `key`: the copies of the run when
  // the key is their own text, and those in another form.
  std::vector<std::uint32_t> members(const Entries& sorted, const std::string& key) const;
  // Of `count` positions (not none), position_at(0) on, the one that stays.
  template <class PositionAt>
  std::uint32_t keeper(std::size_t count, const PositionAt& position_at) const;

  const Lines& lines_;
  const ListedNames* listed_;
  const char* leading_text_;
  // A byte a line rather than a bit, so that threads noting their own lines
  // never write the same word. Mutable: noted by note_shape.
  mutable std::vector<std::uint8_t> alone_;
  mutable std::vector<std::uint8_t> in_form_;  // of a name alone: it is in its own DOS form
  // Names alone in another form than their DOS name, by that name.
  std::unordered_map<std::string, std::vector<std::uint32_t>> other_forms_;
  // The DOS names of the entries whose name is in another form.
  std::unordered_set<std::string> named_otherwise_;
  // Names alone decided with a group met earlier: whether each stays.
  std::unordered_map<std::uint32_t, bool> decided_;
};

}  // namespace fileops
