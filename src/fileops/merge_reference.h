// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The merge rules stated plainly, on whole strings, with no regard for speed:
// the reference that merge_rules, head_sort.h and merge_blocks are checked
// against (by the tests and the fuzz target). Nothing in the programs uses
// it; the fast rules must give exactly what it gives.

#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/blocks.h"
#include "descriptions/tags.h"

namespace fileops::reference {

bool begins_with(const std::string& line, const std::string& start);

// Byte order by character code; a text that is the start of another sorts first.
bool greater(const std::string& a, const std::string& b);

// What the sort by name compares first: the line up to three characters after
// its first dot (up to its third character when it has none), or the whole
// line when it is shorter.
std::string key(const std::string& line);

// A line the merge leaves out: an empty one, one that begins with a trap line
// (an unused slot traps nothing), or one that begins with the name of the
// list file or of one of the manager's own files.
bool unlisted(const std::string& line, const std::vector<std::string>& traps,
              const std::string& list_file_name = "FILES.BBS");

// Duplicate removal: the entries (no empty lines, no comment lines) sorted by
// (text, position); an entry goes when the next different entry begins with
// it, and of identical ones the last stays. An entry that is a name alone
// (descriptions::is_name_alone) goes instead when an entry that is none names
// the same DOS name (descriptions::dos_name_key of its entry_name); of names
// alone of one DOS name that no such entry names, the last that is not listed
// stays, or else the last listed one. `listed` tells, line by line, which are
// listed names (none when empty).
std::vector<std::string> plainly_removed(const std::vector<std::string>& lines,
                                         const descriptions::TagList& tags,
                                         const std::vector<bool>& listed = {});

// The sort by name: a stable sort by key, then line.
std::vector<std::string> plainly_sorted(std::vector<std::string> lines);

// The block rules. A line that continues an entry (descriptions/blocks.h:
// indented, or loose) continues the nearest line above it in its file that
// does not; a file's lines above its first entry are a block of their own;
// empty lines belong to no block.
using Block = std::vector<std::string>;

bool continues(const std::string& line, const descriptions::EntryRule& rule);
// The rule of a merge: the area's files are the names.
descriptions::EntryRule rule_of(const std::vector<std::string>& names,
                                const descriptions::TagList& tags);
std::vector<Block> blocks_of_file(const std::vector<std::string>& file,
                                  const descriptions::EntryRule& rule);
// A block's lines joined by CR LF: the text its duplicates are found by.
std::string joined(const Block& b);
bool holds_comment_line(const std::vector<std::string>& lines, const descriptions::TagList& tags);
std::vector<std::string> flattened(const std::vector<Block>& blocks);

// A directory merge on blocks, step by step. The names (each a block) and
// the file's blocks by the placement, the file's leading block first; the
// unlisted lines removed (a removed first line takes its continuation lines
// along).
// `from_names`, when given, tells block by block which are listed names;
// `leading_first`, whether the first block is the file's leading block.
std::vector<Block> listed_blocks(const std::vector<std::string>& names,
                                 const std::vector<std::string>& file, config::Placement placement,
                                 const std::vector<std::string>& traps,
                                 const descriptions::EntryRule& rule,
                                 std::vector<bool>* from_names = nullptr,
                                 bool* leading_first = nullptr);
// Whether the blocks are sorted: in an alphabetical area without comment lines.
bool sorted_by_name(config::Placement placement, const std::vector<Block>& listed,
                    const descriptions::TagList& tags);

// The whole merge on blocks: the steps above one after the other.
std::vector<std::string> merged_blocks(const std::vector<std::string>& names,
                                       const std::vector<std::string>& file,
                                       config::Placement placement,
                                       const std::vector<std::string>& traps,
                                       const descriptions::TagList& tags);

}  // namespace fileops::reference
