#include "fileops/merge_blocks.h"

#include <algorithm>
#include <unordered_map>

#include "descriptions/blocks.h"

namespace fileops {

namespace {

// The lines of the blocks, in the order given.
Lines flattened(const Lines& lines, const std::vector<Block>& blocks) {
  Lines out;
  out.reserve(lines.size());
  for (const Block& b : blocks)
    out.insert(out.end(), lines.begin() + b.first, lines.begin() + b.first + b.size);
  return out;
}

// The leading block first, the others in their order.
void put_leading_first(const Lines& lines, std::vector<Block>& blocks, const char* leading) {
  if (!leading) return;
  auto it = std::find_if(blocks.begin(), blocks.end(),
                         [&](const Block& b) { return lines[b.first].data() == leading; });
  if (it != blocks.end()) std::rotate(blocks.begin(), it, it + 1);
}

}  // namespace

bool has_continuation_lines(const Lines& lines) {
  return std::any_of(lines.begin(), lines.end(), descriptions::continues_entry);
}

std::vector<Block> blocks_of(const Lines& lines, const char* leading) {
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool continues = descriptions::continues_entry(line) && line.data() != leading;
    if (continues && !blocks.empty() && blocks.back().first + blocks.back().size == i)
      ++blocks.back().size;
    else
      blocks.push_back(Block{static_cast<std::uint32_t>(i), 1});
  }
  return blocks;
}

void clean_blocks(Lines& lines, const char* leading, const config::TrapLines& traps,
                  const std::string& list_file_name, const descriptions::TagList& tags) {
  // Phase 1, line by line: a removed line's continuation lines go with it.
  const descriptions::LineStarts unlisted = unlisted_starts(traps, list_file_name);
  std::size_t kept = 0;
  bool block_removed = false, in_block = false;
  for (const std::string_view line : lines) {
    if (line.empty()) continue;
    const bool begins_block =
        !in_block || !descriptions::continues_entry(line) || line.data() == leading;
    if (begins_block) {
      in_block = true;
      block_removed = unlisted.begins(line);
    }
    if (!block_removed && (begins_block || !unlisted.begins(line))) lines[kept++] = line;
  }
  lines.resize(kept);

  // Phase 2 on the blocks' texts: a one-line block is its line; the lines of
  // a longer one are joined, in one buffer that is never let grow.
  std::vector<Block> blocks = blocks_of(lines, leading);
  std::size_t joined_size = 0;
  for (const Block& b : blocks)
    if (b.size > 1)
      for (std::uint32_t k = 0; k < b.size; ++k) joined_size += lines[b.first + k].size() + 2;
  std::string joined;
  joined.reserve(joined_size);
  Lines texts;
  texts.reserve(blocks.size());
  for (const Block& b : blocks) {
    if (b.size == 1) {
      texts.push_back(lines[b.first]);
      continue;
    }
    const std::size_t at = joined.size();
    for (std::uint32_t k = 0; k < b.size; ++k) {
      if (k) joined += "\r\n";
      joined += lines[b.first + k];
    }
    texts.push_back(std::string_view(joined).substr(at));
  }
  Lines staying = texts;
  remove_described(staying, tags);
  // What stays is in order, and each text has a place of its own.
  std::vector<Block> kept_blocks;
  kept_blocks.reserve(staying.size());
  for (std::size_t k = 0, s = 0; k < blocks.size() && s < staying.size(); ++k)
    if (texts[k].data() == staying[s].data()) kept_blocks.push_back(blocks[k]), ++s;
  put_leading_first(lines, kept_blocks, leading);
  lines = flattened(lines, kept_blocks);
}

void sort_blocks_by_name(Lines& lines, const char* leading) {
  const std::vector<Block> blocks = blocks_of(lines, leading);
  Lines firsts;
  firsts.reserve(blocks.size());
  std::unordered_map<const char*, std::uint32_t> block_of;
  block_of.reserve(blocks.size());
  for (std::uint32_t k = 0; k < blocks.size(); ++k) {
    firsts.push_back(lines[blocks[k].first]);
    block_of.emplace(firsts.back().data(), k);
  }
  sort_by_name(firsts);
  std::vector<std::uint32_t> order;
  order.reserve(firsts.size());
  for (std::string_view first : firsts) order.push_back(block_of.at(first.data()));
  // The sort may put identical first lines in any order; their blocks keep
  // the order they had.
  for (std::size_t run = 0; run < order.size();) {
    std::size_t end = run + 1;
    while (end < order.size() && firsts[end] == firsts[run]) ++end;
    if (end - run > 1) std::sort(order.begin() + run, order.begin() + end);
    run = end;
  }
  std::vector<Block> sorted;
  sorted.reserve(order.size());
  for (std::uint32_t k : order) sorted.push_back(blocks[k]);
  lines = flattened(lines, sorted);
}

void sort_blocks_by_first_line(std::vector<std::string>& lines) {
  const Lines views(lines.begin(), lines.end());
  std::vector<Block> blocks = blocks_of(views, nullptr);
  std::stable_sort(blocks.begin(), blocks.end(),
                   [&](const Block& a, const Block& b) { return lines[a.first] < lines[b.first]; });
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (const Block& b : blocks)
    for (std::uint32_t k = 0; k < b.size; ++k) sorted.push_back(std::move(lines[b.first + k]));
  lines = std::move(sorted);
}

}  // namespace fileops
