// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the lines of a merge: the duplicate removal and the sort by
// name must give what the rules give put plainly (a comparison sort of text
// and position, then one pass; a stable sort by name key, then line), and on
// short lists what the literal rules give.
//
// The first byte picks the comment tags, whether every line gets a common
// start, taken from the second byte on (many lines behind one start make the
// sort go on to the bytes after it, level by level), and the placement of
// the merge on blocks.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/merge_blocks.h"
#include "fileops/merge_rules.h"
#include "tests/fileops/literal_rules.h"

namespace {

descriptions::TagList tags_of(std::vector<std::string> slots) {
  descriptions::TagList t;
  for (std::size_t i = 0; i < t.slots.size(); ++i)
    t.slots[i] = i < slots.size() ? slots[i] : "*** NOT USED ***";
  return t;
}

std::vector<std::string> strings(const fileops::Lines& views) {
  return {views.begin(), views.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-", "A"}),
                                                   tags_of({}), tags_of({"", " "})};
  const descriptions::TagList& tags = tag_sets[choice % 4];

  std::vector<std::string> lines;
  std::string start;
  std::size_t from = 0;
  if (choice & 4) {
    // The common start runs to the first line end; the lines follow it.
    from = std::min(bytes.find('\n'), bytes.size());
    start = bytes.substr(0, from);
    if (from < bytes.size()) ++from;
  }
  while (from < bytes.size() && lines.size() < 4000) {
    std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    lines.push_back(start + bytes.substr(from, end - from));
    from = end + 1;
  }

  fileops::Lines views(lines.begin(), lines.end());
  fileops::TextRanks ranks;
  fileops::remove_described(views, tags, &ranks);
  const std::vector<std::string> removed = strings(views);
  if (removed != fileops::reference::plainly_removed(lines, tags)) std::abort();
  if (lines.size() <= 24) {
    std::vector<std::string> slow = lines;
    literal::remove_described(slow, tags);
    if (removed != slow) std::abort();
  }
  if (ranks.size() != views.size()) std::abort();
  fileops::sort_by_name(views, &ranks);
  if (strings(views) != fileops::reference::plainly_sorted(removed)) std::abort();

  fileops::Lines all(lines.begin(), lines.end());
  fileops::sort_by_name(all);
  const std::vector<std::string> sorted = strings(all);
  if (sorted != fileops::reference::plainly_sorted(lines)) std::abort();
  if (lines.size() <= 24) {
    std::vector<std::string> slow = lines;
    literal::sort_by_name(slow);
    if (sorted != slow) std::abort();
  }

  // The same lines as a descriptions file merged on blocks, with the first
  // line as a new name: what the block rules give put plainly. A listing
  // never gives an empty name, nor one that begins with a blank (DIR's name
  // column starts with the name's first character), so such a first line is
  // no input the merge can meet: the rules would rightly read it as a line
  // that continues the one above it.
  const std::vector<std::string> first_name(lines.begin(), lines.begin() + (lines.empty() ? 0 : 1));
  const descriptions::EntryRule rule = fileops::reference::rule_of(first_name, tags);
  if (!lines.empty() && !lines[0].empty() && !fileops::reference::continues(lines[0], rule)) {
    const std::vector<std::string>& names = first_name;
    const std::vector<std::string> file(lines.begin() + 1, lines.end());
    const char placement = (choice & 8) ? 'A' : ' ';
    descriptions::LineStore store;
    store.lines.assign(lines.begin(), lines.end());
    fileops::Lines& blocks = store.lines;
    const char* leading = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (!lines[i].empty()) {
        if (fileops::reference::continues(lines[i], rule)) leading = lines[i].data();
        break;
      }
    config::TrapLines traps;
    traps.fill("*** NOT USED ***");
    traps[0] = " T";
    const fileops::ListedNames listed(std::vector<std::string_view>{store.lines[0]});
    std::vector<std::uint32_t> block_starts;
    const bool leading_first = fileops::clean_blocks(store, leading, traps, "FILES.BBS", tags, rule,
                                                     &listed, &block_starts);
    if (placement == 'A' && !fileops::holds_comment_line(blocks, tags, false)) {
      std::vector<std::string_view> found_again = blocks;
      fileops::sort_blocks_by_name(found_again, leading_first, rule);
      fileops::sort_blocks_by_name(blocks, leading_first, rule, &block_starts);
      if (blocks != found_again) std::abort();
    }
    const std::vector<std::string> merged = strings(blocks);
    if (merged != literal::merged_blocks(names, file, placement, {" T"}, tags, false)) std::abort();
    if (lines.size() <= 16 &&
        merged != literal::merged_blocks(names, file, placement, {" T"}, tags, true))
      std::abort();
  }
  return 0;
}
