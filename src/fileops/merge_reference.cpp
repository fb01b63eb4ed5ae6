// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_reference.h"

#include <algorithm>
#include <map>

#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/entry.h"

namespace fileops::reference {

// Merges listed file names with the lines of an existing description list, on plain strings and
// vectors. merged_blocks drives it: the file's lines become blocks, names and blocks are put in
// placement order and filtered, duplicates are dropped by text and by DOS name, and the rest is
// sorted if the area calls for it. Two flags travel with the blocks: from_names runs parallel to
// the filtered list, and leading_first is brought up to date after each step that may drop the
// first block. plainly_removed and plainly_sorted do the same work on single lines, and kept_texts
// decides duplicates for both forms.
bool begins_with(const std::string& line, const std::string& start) {
  return line.size() >= start.size() && line.compare(0, start.size(), start) == 0;
}

bool greater(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    // Bytes compare as unsigned, so a character above 127 sorts after ASCII even where char is
    // signed.
    unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x != y) return x > y;
  }
  return a.size() > b.size();
}

std::string key(const std::string& line) {
  // "README.TXT text" has its dot at 6, so p is 7 and the key is the first ten characters,
  // "README.TXT". Without a dot p is 0, and "README" gives "REA".
  auto dot = line.find('.');
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  return line.size() <= p + 3 ? line : line.substr(0, p + 3);
}

bool unlisted(const std::string& line, const std::vector<std::string>& traps,
              const std::string& list_file_name) {
  if (line.empty()) return true;
  // An empty slot has to be skipped, because every line begins with the empty string and the whole
  // list would go.
  for (const std::string& t : traps)
    if (!t.empty() && t != "*** NOT USED ***" && begins_with(line, t)) return true;
  if (begins_with(line, list_file_name)) return true;
  for (const char* own :
       {"QORMGR.DAT", "QORMGR.EXE", "QORMGR.TAG", "QORMGR.TRP", "QORMGRSU.EXE", "QORMGRTM.TMP",
        "QORMGRED.", ".qormgr-renames", ".qormgr-index", ".qormgr.ini"})
    if (begins_with(line, own)) return true;
  return false;
}

namespace {

// Whether a text names no file: its first line continues an entry (by the
// rule; without one, by its indent alone, as in a file of one-line entries).
bool names_nothing(const std::string& text, const descriptions::EntryRule* rule) {
  if (!rule) return !text.empty() && (text.front() == ' ' || text.front() == '\t');
  return descriptions::continues_entry(text, *rule);
}

// Of the entries that are names alone, which stay (true) and which go: by
// DOS name, whether an entry that is no name alone names it, and the last
// name alone of it that is not listed (else the last listed one).
std::vector<bool> names_alone_kept(const std::vector<std::string>& texts,
                                   const std::vector<bool>& is_entry,
                                   const std::vector<bool>& alone, const std::vector<bool>& listed,
                                   const descriptions::EntryRule* rule,
                                   const std::vector<std::string>& named_elsewhere) {
  // Holds the DOS names that have a real entry. It must be complete before any name alone is
  // judged, since the describing entry may stand below the name; that is why the verdict waits for
  // the last loop.
  std::map<std::string, bool> described;
  for (const std::string& name : named_elsewhere)
    described[descriptions::dos_name_key(name)] = true;
  std::map<std::string, std::size_t> keeper;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!is_entry[i]) continue;
    if (!alone[i]) {
      // A line that continues another, and one of no name, names no file.
      const std::string name(descriptions::entry_name(texts[i]));
      if (!names_nothing(texts[i], rule) && !name.empty())
        described[descriptions::dos_name_key(name)] = true;
      continue;
    }
    const std::string name = descriptions::dos_name_key(texts[i]);
    auto it = keeper.find(name);
    // The earlier keeper holds its place just when it is unlisted and the newcomer is listed. With
    // listed, unlisted, listed at positions 0, 1 and 2, the keeper goes from 0 to 1 and stays
    // there. The test for an empty vector must come before the indexing, as an empty vector means
    // that nothing is listed.
    if (it == keeper.end() || listed.empty() || !listed[i] || listed[it->second]) keeper[name] = i;
  }
  std::vector<bool> keep(texts.size(), false);
  for (const auto& [name, i] : keeper)
    if (!described.count(name)) keep[i] = true;
  return keep;
}

// The positions of the texts that plainly_removed keeps, of those given.
std::vector<bool> kept_by_text(const std::vector<std::string>& texts,
                               const std::vector<bool>& is_entry) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (is_entry[i]) entries.push_back(i);
  // Sorting by text puts everything that begins with a text directly behind its copies, so looking
  // at one neighbour is enough to find a longer entry. Equal texts are ordered by position, which
  // makes the last of a run the lowest copy in the list.
  std::sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
    return texts[a] != texts[b] ? texts[a] < texts[b] : a < b;
  });
  // Positions that are no entries, such as comment lines and empty texts, keep this true and
  // always survive; entries start as dropped and have to earn their place.
  std::vector<bool> keep(texts.size(), true);
  for (std::size_t i : entries) keep[i] = false;
  for (std::size_t k = 0, e; k < entries.size(); k = e) {
    // Moves e past the copies of one text. For "A.ZIP", "A.ZIP tool", "A.ZIP" the sorted positions
    // are 0, 2, 1: the run of two ends at e = 2, where the text begins with "A.ZIP", so both
    // copies go and position 1 stays.
    for (e = k + 1; e < entries.size() && texts[entries[e]] == texts[entries[k]];) ++e;
    if (e == entries.size() || !begins_with(texts[entries[e]], texts[entries[k]]))
      keep[entries[e - 1]] = true;
  }
  return keep;
}

// Looks at first lines alone, so a block must hold at least one line. It is false for equal first
// lines, as a strict order for the sort requires.
bool after_by_name(const Block& a, const Block& b) {
  const std::string ka = key(a[0]), kb = key(b[0]);
  return greater(ka, kb) || (ka == kb && greater(a[0], b[0]));
}

// plainly_removed on texts, some of which may never be names alone.
std::vector<bool> kept_texts(const std::vector<std::string>& texts,
                             const descriptions::TagList& tags, const std::vector<bool>& one_line,
                             const std::vector<bool>& listed,
                             const descriptions::EntryRule* rule = nullptr,
                             const std::vector<std::string>& named_elsewhere = {}) {
  std::vector<bool> is_entry(texts.size()), alone(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A comment_tag result of 0 marks a text that is no comment; the empty text is ruled out
    // separately.
    is_entry[i] = !texts[i].empty() && descriptions::comment_tag(texts[i], tags) == 0;
    alone[i] = is_entry[i] && one_line[i] && descriptions::is_name_alone(texts[i]) &&
               !names_nothing(texts[i], rule);
  }
  std::vector<bool> keep = kept_by_text(texts, is_entry);
  const std::vector<bool> names =
      names_alone_kept(texts, is_entry, alone, listed, rule, named_elsewhere);
  // For a name alone the verdict by DOS name replaces the one by text in both directions, so it
  // can bring back a name that the prefix rule dropped.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (alone[i]) keep[i] = names[i];
  return keep;
}

}  // namespace

std::vector<std::string> plainly_removed(const std::vector<std::string>& lines,
                                         const descriptions::TagList& tags,
                                         const std::vector<bool>& listed) {
  // Each line counts as a one-line text here, and as no rule is passed, an indent alone marks a
  // line that names no file.
  const std::vector<bool> keep =
      kept_texts(lines, tags, std::vector<bool>(lines.size(), true), listed);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) kept.push_back(lines[i]);
  return kept;
}

std::vector<std::string> plainly_sorted(std::vector<std::string> lines) {
  // Keys can differ in order from whole lines, so they are compared first; the stable sort leaves
  // identical lines in their given order.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    const std::string ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
  });
  return lines;
}

bool continues(const std::string& line, const descriptions::EntryRule& rule) {
  return descriptions::continues_entry(line, rule);
}

descriptions::EntryRule rule_of(const std::vector<std::string>& names,
                                const descriptions::TagList& tags) {
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags);
  for (const std::string& n : names) rule.files.add(n);
  return rule;
}

std::vector<Block> blocks_of_file(const std::vector<std::string>& file,
                                  const descriptions::EntryRule& rule) {
  std::vector<Block> blocks;
  for (const std::string& line : file) {
    // An empty line is dropped without closing the block, so an indented line below it still joins
    // the entry above.
    if (line.empty()) continue;
    // A continuing line with no block above it opens one, and the continuing lines after it gather
    // there; this is how the leading block arises.
    if (continues(line, rule) && !blocks.empty())
      blocks.back().push_back(line);
    else
      blocks.push_back({line});
  }
  return blocks;
}

std::string joined(const Block& b) {
  std::string text;
  for (std::size_t k = 0; k < b.size(); ++k) text += (k ? "\r\n" : "") + b[k];
  return text;
}

bool holds_comment_line(const std::vector<std::string>& lines, const descriptions::TagList& tags) {
  for (const std::string& line : lines)
    for (const std::string& tag : tags.slots)
      if (tag != "*** NOT USED ***" && !tag.empty() && begins_with(line, tag)) return true;
  return false;
}

std::vector<std::string> flattened(const std::vector<Block>& blocks) {
  std::vector<std::string> lines;
  for (const Block& b : blocks) lines.insert(lines.end(), b.begin(), b.end());
  return lines;
}

std::vector<Block> listed_blocks(const std::vector<std::string>& names,
                                 const std::vector<std::string>& file, config::Placement placement,
                                 const std::vector<std::string>& traps,
                                 const descriptions::EntryRule& rule, std::vector<bool>* from_names,
                                 bool* leading_first) {
  const bool at_end = placement == config::Placement::AtEnd;
  std::vector<Block> from_file = blocks_of_file(file, rule);
  std::vector<Block> blocks;
  std::vector<bool> named;
  std::size_t rest = 0;
  // Pushes to blocks and named together, as the two are read by the same index below.
  auto add_file_blocks = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) blocks.push_back(from_file[i]), named.push_back(false);
  };
  const bool leading = !from_file.empty() && continues(from_file[0][0], rule);
  // Raises rest to 1 as it adds block 0, so the later call starts behind the leading block and
  // doesn't add it twice.
  if (!at_end && leading) add_file_blocks(0, ++rest);
  if (at_end) add_file_blocks(0, from_file.size());
  for (const std::string& n : names) blocks.push_back({n}), named.push_back(true);
  if (!at_end) add_file_blocks(rest, from_file.size());

  std::vector<Block> listed;
  if (from_names) from_names->clear();
  // When the file has a leading block it is blocks[0] under either placement. The flag also needs
  // its first line to survive the filter, for otherwise the whole block is skipped and another one
  // comes first.
  if (leading_first) *leading_first = leading && !unlisted(blocks[0][0], traps);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (unlisted(b[0], traps)) continue;
    // The first line is already accepted, so no block in the result is empty; later lines are
    // filtered one by one.
    Block kept{b[0]};
    for (std::size_t k = 1; k < b.size(); ++k)
      if (!unlisted(b[k], traps)) kept.push_back(b[k]);
    listed.push_back(kept);
    if (from_names) from_names->push_back(named[i]);
  }
  return listed;
}

namespace {

// Duplicates as plainly_removed finds them, on the blocks' joined texts; a
// block of several lines is never a name alone, and the leading block names
// no file itself but has the entries of the files it names in column two.
// `leading_first` is then set to whether the leading block stayed.
std::vector<Block> plainly_removed_blocks(const std::vector<Block>& listed,
                                          const descriptions::TagList& tags,
                                          const std::vector<bool>& from_names,
                                          const descriptions::EntryRule& rule,
                                          bool* leading_first) {
  std::vector<std::string> texts;
  std::vector<bool> one_line;
  for (const Block& b : listed) {
    // Joining lets a one-line entry be a prefix of the same entry with continuation lines: "A.ZIP
    // tool" goes when another block is "A.ZIP tool", CR LF, " more".
    texts.push_back(joined(b));
    one_line.push_back(b.size() == 1);
  }
  std::vector<std::string> named_in_leading;
  // A true flag guarantees that listed[0] exists and is the leading block. Its column-two names
  // count as described, so a bare listed name of the same file goes.
  if (leading_first && *leading_first) {
    for (const std::string& line : listed[0])
      if (const std::string_view name = descriptions::column_two_name(line, rule); !name.empty())
        named_in_leading.emplace_back(name);
  }
  const std::vector<bool> keep =
      kept_texts(texts, tags, one_line, from_names, &rule, named_in_leading);
  // Must follow the removal: if the leading block went, the sort may not pin whatever block is now
  // first.
  if (leading_first && *leading_first) *leading_first = keep[0];
  std::vector<Block> kept;
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (keep[i]) kept.push_back(listed[i]);
  return kept;
}

}  // namespace

bool sorted_by_name(config::Placement placement, const std::vector<Block>& listed,
                    const descriptions::TagList& tags) {
  // Runs on what is left after removal. One comment line anywhere, even inside a block, leaves the
  // whole list in placement order.
  return placement == config::Placement::Alphabetical &&
         !holds_comment_line(flattened(listed), tags);
}

namespace {

// The stable sort by the key and then the first line; a leading block first
// stays first.
std::vector<Block> plainly_sorted_blocks(std::vector<Block> listed, bool leading_first) {
  // Starting one past the beginning keeps the leading block out of the sort. The swapped arguments
  // turn "after" into the "before" that stable_sort expects.
  std::stable_sort(listed.begin() + (leading_first && !listed.empty() ? 1 : 0), listed.end(),
                   [](const Block& a, const Block& b) { return after_by_name(b, a); });
  return listed;
}

}  // namespace

std::vector<std::string> merged_blocks(const std::vector<std::string>& names,
                                       const std::vector<std::string>& file,
                                       config::Placement placement,
                                       const std::vector<std::string>& traps,
                                       const descriptions::TagList& tags) {
  const descriptions::EntryRule rule = rule_of(names, tags);
  std::vector<bool> from_names;
  bool leading_first = false;
  // The inner call fills from_names and leading_first, and the outer one takes them by reference
  // and pointer, so it reads the filled values whatever the order of argument evaluation.
  // Afterwards from_names still matches the list before removal and can't be used to index the new
  // one.
  std::vector<Block> listed = plainly_removed_blocks(
      listed_blocks(names, file, placement, traps, rule, &from_names, &leading_first), tags,
      from_names, rule, &leading_first);
  if (sorted_by_name(placement, listed, tags))
    listed = plainly_sorted_blocks(std::move(listed), leading_first);
  return flattened(listed);
}

}  // namespace fileops::reference
