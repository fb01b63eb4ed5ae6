// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "descriptions/blocks.h"
#include "fileops/head_sort.h"
#include "platform/parallel.h"

namespace fileops {

bool has_continuation_lines(const Lines& lines, const descriptions::EntryRule& rule) {
  // The lines' shapes are looked at on all cores (a merge's listed names
  // come first and are none); a line only the area's files can tell is
  // asked here, afterwards, in order.
  const std::size_t slices = platform::parallel_threads(lines.size(), kItemsPerThread);
  std::atomic<bool> found{false};
  std::vector<std::vector<std::uint32_t>> ask(slices);
  platform::parallel_for_slices(
      lines.size(), kItemsPerThread, [&](std::size_t s, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last && !found.load(std::memory_order_relaxed); ++i) {
          switch (descriptions::shape_of_line(lines[i], rule)) {
            case descriptions::LineShape::kContinues:
              found = true;
              break;
            case descriptions::LineShape::kAskFiles:
              ask[s].push_back(static_cast<std::uint32_t>(i));
              break;
            case descriptions::LineShape::kBegins:
              break;
          }
        }
      });
  if (found) return true;
  for (const std::vector<std::uint32_t>& slice : ask)
    for (std::uint32_t i : slice)
      if (descriptions::continues_entry(lines[i], rule)) return true;
  return false;
}

namespace {

// The blocks of a list. `leading` is the first line of a descriptions file
// that begins with continuation lines (a header above its first entry, as
// on CD-ROM files): that line begins a block of its own instead of joining
// the line above, which is not of its file. Null when there is none.
std::vector<Block> blocks_of(const Lines& lines, const char* leading,
                             const descriptions::EntryRule& rule) {
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool continues = descriptions::continues_entry(line, rule) && line.data() != leading;
    if (continues && !blocks.empty() && blocks.back().first + blocks.back().size == i)
      ++blocks.back().size;
    else
      blocks.push_back(Block{static_cast<std::uint32_t>(i), 1});
  }
  return blocks;
}

// What each line is to phase 1, found on all cores: its shape, and whether
// it begins with one of the unlisted starts.
struct LineKind {
  descriptions::LineShape shape;
  bool unlisted;
};

std::vector<LineKind> line_kinds(const Lines& lines, const descriptions::LineStarts& unlisted,
                                 const descriptions::EntryRule& rule) {
  std::vector<LineKind> kinds(lines.size());
  platform::parallel_for_slices(
      lines.size(), kItemsPerThread, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
          kinds[i] =
              LineKind{descriptions::shape_of_line(lines[i], rule), unlisted.begins(lines[i])};
      });
  return kinds;
}

// Phase 1, line by line: a removed line's continuation lines go with it,
// and empty lines go. Returns, for each line kept, whether it begins a block.
std::vector<bool> remove_unlisted_blocks(Lines& lines, const char* leading,
                                         const descriptions::LineStarts& unlisted,
                                         const descriptions::EntryRule& rule) {
  const std::vector<LineKind> kinds = line_kinds(lines, unlisted, rule);
  std::size_t kept = 0;
  std::vector<bool> starts;
  starts.reserve(lines.size());
  bool block_removed = false, in_block = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    // The area's files are asked in this thread only, and only while a
    // block is open (as continues_entry would be asked).
    auto continues = [&] {
      switch (kinds[i].shape) {
        case descriptions::LineShape::kContinues:
          return true;
        case descriptions::LineShape::kBegins:
          return false;
        case descriptions::LineShape::kAskFiles:
          break;
      }
      return descriptions::continues_entry(line, rule);
    };
    const bool begins_block = !in_block || line.data() == leading || !continues();
    if (begins_block) {
      in_block = true;
      block_removed = kinds[i].unlisted;
    }
    if (!block_removed && (begins_block || !kinds[i].unlisted)) {
      lines[kept++] = line;
      starts.push_back(begins_block);
    }
  }
  lines.resize(kept);
  return starts;
}

// The texts of the blocks that begin in lines[first, last), from `out` on;
// blocks not in place are joined into `joins`. `leading_text` is set where
// the block that begins at `leading` is among them.
void place_block_texts(const Lines& lines, std::size_t first, std::size_t last,
                       const std::vector<bool>& starts, const char* leading,
                       descriptions::LineStore& joins, std::string_view* out,
                       const char*& leading_text) {
  std::string joined;
  for (std::size_t i = first; i < last;) {
    std::size_t end = i + 1;
    bool in_place = true;
    for (; end < lines.size() && !starts[end]; ++end) {
      const char* above_end = lines[end - 1].data() + lines[end - 1].size();
      in_place = in_place && lines[end].data() == above_end + 2 && above_end[0] == '\r' &&
                 above_end[1] == '\n';
    }
    const char* last_end = lines[end - 1].data() + lines[end - 1].size();
    if (end - i == 1 || in_place) {
      *out = {lines[i].data(), static_cast<std::size_t>(last_end - lines[i].data())};
    } else {
      joined.clear();
      for (std::size_t k = i; k < end; ++k) joined.append(k > i ? "\r\n" : "").append(lines[k]);
      *out = joins.keep(joined);
    }
    if (lines[i].data() == leading) leading_text = out->data();
    ++out;
    i = end;
  }
}

// Each block's text: a one-line block is its line; a longer one is its
// lines joined with CR LF, which in a file of CR LF lines is the text they
// stand in already (others are joined into the store). `leading_text` is
// set to where the leading block's text begins. On all cores, a stretch of
// whole blocks each: the blocks of each stretch are counted, then their
// texts taken into their place among all.
Lines block_texts(descriptions::LineStore& store, const char* leading,
                  const std::vector<bool>& starts, const char*& leading_text) {
  const Lines& lines = store.lines;
  const std::size_t stretches = platform::parallel_threads(lines.size(), kItemsPerThread);
  std::vector<std::size_t> cut(stretches + 1, lines.size());
  for (std::size_t t = 0; t < stretches; ++t) {
    std::size_t at = std::max(t == 0 ? 0 : cut[t - 1], lines.size() * t / stretches);
    while (at < lines.size() && !starts[at]) ++at;
    cut[t] = at;
  }
  std::vector<std::size_t> place(stretches + 1, 0);
  platform::parallel_for(
      stretches,
      [&](std::size_t t) {
        place[t + 1] = static_cast<std::size_t>(
            std::count(starts.begin() + static_cast<std::ptrdiff_t>(cut[t]),
                       starts.begin() + static_cast<std::ptrdiff_t>(cut[t + 1]), true));
      },
      1);
  for (std::size_t t = 0; t < stretches; ++t) place[t + 1] += place[t];
  Lines texts(place[stretches]);
  std::vector<descriptions::LineStore> joins(stretches);
  std::vector<const char*> leading_in(stretches, nullptr);
  platform::parallel_for(
      stretches,
      [&](std::size_t t) {
        place_block_texts(lines, cut[t], cut[t + 1], starts, leading, joins[t],
                          texts.data() + place[t], leading_in[t]);
      },
      1);
  for (descriptions::LineStore& j : joins) store.append(std::move(j));
  for (const char* l : leading_in)
    if (l) leading_text = l;
  return texts;
}

// On all cores, a stretch of the texts each: the lines of each stretch are
// counted, then taken into their place among all.
Lines lines_of_texts(const Lines& texts, std::vector<std::uint32_t>* starts) {
  const std::size_t stretches = platform::parallel_threads(texts.size(), kItemsPerThread);
  std::vector<std::size_t> place(stretches + 1, 0);
  platform::parallel_for_slices(
      texts.size(), kItemsPerThread, [&](std::size_t t, std::size_t first, std::size_t last) {
        std::size_t count = last - first;
        for (std::size_t k = first; k < last; ++k)
          for (std::size_t at = texts[k].find("\r\n"); at != std::string_view::npos;
               at = texts[k].find("\r\n", at + 2))
            ++count;
        place[t + 1] = count;
      });
  for (std::size_t t = 0; t < stretches; ++t) place[t + 1] += place[t];
  Lines lines(place[stretches]);
  if (starts) starts->resize(texts.size());
  platform::parallel_for_slices(
      texts.size(), kItemsPerThread, [&](std::size_t t, std::size_t first, std::size_t last) {
        std::size_t at_line = place[t];
        for (std::size_t k = first; k < last; ++k) {
          if (starts) (*starts)[k] = static_cast<std::uint32_t>(at_line);
          std::string_view text = texts[k];
          for (std::size_t at; (at = text.find("\r\n")) != std::string_view::npos;
               text.remove_prefix(at + 2))
            lines[at_line++] = text.substr(0, at);
          lines[at_line++] = text;
        }
      });
  return lines;
}

}  // namespace

bool clean_blocks(descriptions::LineStore& store, const char* leading,
                  const config::TrapLines& traps, const std::string& list_file_name,
                  const descriptions::TagList& tags, const descriptions::EntryRule& rule,
                  const ListedNames* listed, std::vector<std::uint32_t>* block_starts) {
  const std::vector<bool> starts =
      remove_unlisted_blocks(store.lines, leading, unlisted_starts(traps, list_file_name), rule);
  // The files that the leading block names in column two have their entries there.
  std::vector<std::string_view> named_in_leading;
  if (leading) {
    const auto first = std::find_if(store.lines.begin(), store.lines.end(),
                                    [&](std::string_view l) { return l.data() == leading; });
    if (first != store.lines.end())
      named_in_leading = descriptions::column_two_names(
          store.lines, static_cast<std::size_t>(first - store.lines.begin()), rule);
  }
  // Phase 2 on the blocks' texts, which hold the lines meanwhile. A text of
  // several lines holds a line end, so it is never a name alone.
  const char* leading_text = nullptr;
  Lines texts = block_texts(store, leading, starts, leading_text);
  store.lines = Lines();
  remove_described(texts, tags, nullptr,
                   NameFacts{listed, std::move(named_in_leading), leading_text});
  bool leading_first = false;
  if (leading_text) {
    auto head = std::find_if(texts.begin(), texts.end(),
                             [&](std::string_view t) { return t.data() == leading_text; });
    if (head != texts.end()) {
      std::rotate(texts.begin(), head, head + 1);
      leading_first = true;
    }
  }
  store.lines = lines_of_texts(texts, block_starts);
  return leading_first;
}

void sort_blocks_by_name(Lines& lines, bool leading_first, const descriptions::EntryRule& rule,
                         const std::vector<std::uint32_t>* block_starts) {
  // Blocks follow each other: each ends where the next begins. The leading
  // block begins the list and stays first.
  const char* leading = leading_first && !lines.empty() ? lines.front().data() : nullptr;
  std::vector<std::uint32_t> starts;
  // Where the block that begins at each place ends.
  std::vector<std::uint32_t> ends(lines.size());
  auto take = [&](std::uint32_t first, std::uint32_t size) {
    ends[first] = first + size;
    if (!leading || first != 0) starts.push_back(first);
  };
  if (block_starts) {
    starts.reserve(block_starts->size());
    for (std::size_t k = 0; k < block_starts->size(); ++k) {
      const std::uint32_t first = (*block_starts)[k];
      const std::size_t end = k + 1 < block_starts->size() ? (*block_starts)[k + 1] : lines.size();
      take(first, static_cast<std::uint32_t>(end - first));
    }
  } else {
    for (const Block& b : blocks_of(lines, leading, rule)) take(b.first, b.size);
  }
  std::vector<std::uint32_t> order = name_order(lines, starts);
  if (leading) order.insert(order.begin(), 0);
  starts = {};
  auto block_end = [&](std::uint32_t first) { return ends[first]; };
  Lines sorted;
  sorted.reserve(lines.size());
  // The blocks are taken in their new order, from all over the list: each is
  // asked of memory some blocks ahead.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + kAhead < order.size()) {
      __builtin_prefetch(&lines[order[i + kAhead]]);
      __builtin_prefetch(&ends[order[i + kAhead]]);
    }
    // Most blocks are a line or two: taken a line at a time.
    for (std::uint32_t k = order[i], end = block_end(k); k < end; ++k) sorted.push_back(lines[k]);
  }
  lines = std::move(sorted);
}

void sort_blocks_by_first_line(std::vector<std::string>& lines,
                               const descriptions::EntryRule& rule) {
  const Lines views(lines.begin(), lines.end());
  std::vector<Block> blocks = blocks_of(views, nullptr, rule);
  // A leading block (continuation lines with no entry above) stays first.
  const bool leading =
      !blocks.empty() && descriptions::continues_entry(lines[blocks.front().first], rule);
  std::stable_sort(blocks.begin() + (leading ? 1 : 0), blocks.end(),
                   [&](const Block& a, const Block& b) { return lines[a.first] < lines[b.first]; });
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (const Block& b : blocks)
    for (std::uint32_t k = 0; k < b.size; ++k) sorted.push_back(std::move(lines[b.first + k]));
  lines = std::move(sorted);
}

}  // namespace fileops
