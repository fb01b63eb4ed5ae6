// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The merge rules on blocks: an entry or comment line with the lines that
// continue it (descriptions/blocks.h) is cleaned, de-duplicated and sorted
// as one. An optimisation of merged_blocks in merge_reference.h, with its
// results: a block's text is its lines as they lie in the file's text where
// they do, so that most blocks are sorted without being joined. A list without continuation lines
// is a list of one-line blocks, and for it these give exactly what the line rules of merge_rules.h
// give; the merge takes those for it, as they are faster.

#include <cstdint>
#include <string>
#include <vector>

#include "config/trap_lines.h"
#include "descriptions/blocks.h"
#include "descriptions/line_store.h"
#include "descriptions/tags.h"
#include "fileops/merge_rules.h"

namespace fileops {

// Whether some line continues an entry (descriptions/blocks.h).
bool has_continuation_lines(const Lines& lines, const descriptions::EntryRule& rule);

// `size` lines from index `first`.
struct Block {
  std::uint32_t first;
  std::uint32_t size;
};

// The cleaning on blocks. A line that begins as the lines phase 1 removes
// takes the lines that continue it along (they describe what is not listed);
// empty lines go. A block goes when another block whose first line is no
// comment line begins with its whole text (its lines joined with CR LF); of
// identical blocks the last stays, and a continuation line never goes on its
// own. The file's leading block is put first, so that it never ends up under
// a new name; a file it names in column two has its entry there.
// The store's lines are cleaned; texts it joins stay in it. Returns whether
// the leading block is there, first. With `block_starts`, where each block
// of the cleaned lines begins is put there.
bool clean_blocks(descriptions::LineStore& store, const char* leading,
                  const config::TrapLines& traps, const std::string& list_file_name,
                  const descriptions::TagList& tags, const descriptions::EntryRule& rule,
                  const ListedNames* listed = nullptr,
                  std::vector<std::uint32_t>* block_starts = nullptr);

// The sort by name on blocks: by the key and then the whole text of their
// first lines; blocks of equal first lines keep their order, and a block's
// lines stay together and in order. With `leading_first`, the first block
// is the leading block and stays first. `block_starts`, when given, are where
// the blocks begin (as clean_blocks found them, on lines not changed since),
// which spares finding them again.
void sort_blocks_by_name(Lines& lines, bool leading_first, const descriptions::EntryRule& rule,
                         const std::vector<std::uint32_t>* block_starts = nullptr);

// The sort of the single-entry merge on blocks: by whole first lines, a
// leading block staying first.
void sort_blocks_by_first_line(std::vector<std::string>& lines,
                               const descriptions::EntryRule& rule);

}  // namespace fileops
