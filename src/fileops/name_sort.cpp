// SPDX-License-Identifier: GPL-3.0-or-later
// The sort by name and the stable sort by whole line: the fast form of the
// plain sort by name of merge_reference.h (a stable sort by key, then line),
// which gives the same order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/head_sort.h"
#include "fileops/merge_rules.h"
#include "fileops/text_sort.h"
#include "platform/parallel.h"

namespace fileops {

std::string_view name_key(std::string_view line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string_view::npos ? 0 : dot + 1;
  return line.substr(0, std::min(line.size(), p + 3));
}

namespace {

constexpr std::ptrdiff_t kComparedRun = 32;
constexpr std::uint32_t kLongKey = 9;  // the size class of keys past their head's eight bytes

// A key of the sort by name carries its line and the line's rank, so that
// sorting and gathering need nothing else.
struct Key {
  std::uint64_t head;  // of the key
  const char* data;    // of the line
  std::uint32_t line_size;
  std::uint32_t size;   // of the key
  std::uint32_t rank;   // of the line's text, or kNoRank
  std::uint32_t index;  // where the line was

  std::string_view line() const { return {data, line_size}; }
};

using Keys = std::vector<Key, NotCleared<Key>>;

// The keys of n lines placed by the first bytes of their lines (two bytes,
// if the line has them), which is where every key begins: counted and
// placed on all cores, a slice of the lines each.
template <class LineAt>
Keys placed_name_keys(std::size_t n, LineAt line_at, const TextRanks* ranks,
                      TopBytesPlacement& placed) {
  const std::size_t slices = platform::parallel_threads(n, kItemsPerThread);
  std::vector<TopBytesPlacement> counted(slices, TopBytesPlacement(n));
  platform::parallel_for_slices(n, kItemsPerThread,
                                [&](std::size_t s, std::size_t first, std::size_t last) {
                                  for (std::size_t i = first; i < last; ++i)
                                    counted[s].count(line_at(i));
                                });
  placed.place_in_slices(counted);
  Keys keys(n);
  platform::parallel_for_slices(
      n, kItemsPerThread, [&](std::size_t s, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
          const std::string_view line = line_at(i);
          const std::string_view key = name_key(line);
          keys[counted[s].place(line)] = Key{head_of(key),
                                             line.data(),
                                             static_cast<std::uint32_t>(line.size()),
                                             static_cast<std::uint32_t>(key.size()),
                                             ranks ? (*ranks)[i] : kNoRank,
                                             static_cast<std::uint32_t>(i)};
        }
      });
  return keys;
}

// Keys equal in their first eight bytes are compared whole, then by line.
// A key of at most eight bytes is all in its head: of two keys of one head
// the shorter comes first when either is that short. Inlined into the sorts
// over it, which call it for every comparison of keys of one head.
struct ByKeyThenLine {
  [[gnu::always_inline]] bool operator()(const Key& a, const Key& b) const {
    if (a.size != b.size && std::min(a.size, b.size) <= 8) return a.size < b.size;
    const std::string_view la = a.line(), lb = b.line();
    if (a.size > 8) {
      const std::string_view ka = la.substr(8, a.size - 8), kb = lb.substr(8, b.size - 8);
      if (int order = ka.compare(kb)) return order < 0;
    }
    if (a.rank != kNoRank && b.rank != kNoRank) return a.rank < b.rank;
    return la.substr(a.size) < lb.substr(b.size);
  }
};

// Sorts keys of one line order by text (such as the many continuation lines,
// whose key is their first three spaces).
inline void sort_one_key_by_line(Key* first, Key* last, const TextSort& text_sort) {
  // Known ranks are sorted on in place of the heads, which are all the same
  // here and not looked at again.
  if (std::all_of(first, last, [](const Key& k) { return k.rank != kNoRank; })) {
    for (Key* k = first; k != last; ++k) k->head = k->rank;
    sort_by_head(first, last);
    return;
  }
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(last - first));
  for (const Key* k = first; k != last; ++k) entries.push_back(Entry::of(k->line(), k - first));
  text_sort.sort(entries.data(), entries.data() + entries.size());
  const std::vector<Key> unsorted(first, last);
  for (const Entry& e : entries) *first++ = unsorted[e.position];
}

// Orders a run of keys of one head: keys of at most eight bytes differ only
// in zero bytes at their ends, so the shorter comes first, before every
// longer key; the lines of one such key go by line.
// Runs of up to 32 keys are compared, for the reason TextSort's runs are.
// Longer ones are split by the size of their key first: sizes 0 to 8 each a
// class of their own (a key that short is all in its head, so keys of one
// class and head are the same key), 9 for every longer key.
inline void order_head_run(Key* run, Key* end, const TextSort& text_sort) {
  if (end - run <= kComparedRun) {
    std::sort(run, end, ByKeyThenLine{});
    return;
  }
  auto size_class = [](const Key& k) { return std::min<std::uint32_t>(k.size, kLongKey); };
  std::sort(run, end, [&](const Key& a, const Key& b) { return size_class(a) < size_class(b); });
  for (Key* group = run; group != end;) {
    Key* group_end =
        std::find_if(group, end, [&](const Key& k) { return size_class(k) != size_class(*group); });
    if (group->size > 8)
      std::sort(group, group_end, ByKeyThenLine{});
    else
      sort_one_key_by_line(group, group_end, text_sort);
    group = group_end;
  }
}

// Orders keys already sorted by head within each run of one head.
inline void order_head_runs(Key* first, Key* last, const TextSort& text_sort) {
  for (Key* run = first; run != last;) {
    Key* end = std::find_if(run, last, [&](const Key& k) { return k.head != run->head; });
    if (end - run > 1) order_head_run(run, end, text_sort);
    run = end;
  }
}

// The keys of n lines, sorted by name: line_at(i) gives line i. Lines whose
// keys and texts are both equal are identical, so any order of them is the
// stable one.
template <class LineAt>
Keys sorted_name_keys(std::size_t n, LineAt line_at, const TextRanks* ranks) {
  TopBytesPlacement placed(n);
  Keys keys = placed_name_keys(n, line_at, ranks, placed);
  const TextSort text_sort;
  sort_by_head_in_parts_on_cores(keys.data(), placed, [&](Key* first, Key* last, std::size_t) {
    order_head_runs(first, last, text_sort);
  });
  return keys;
}

}  // namespace

void sort_by_name(Lines& lines, const TextRanks* ranks) {
  const Keys keys = sorted_name_keys(
      lines.size(), [&](std::size_t i) { return lines[i]; }, ranks);
  for (std::size_t i = 0; i < keys.size(); ++i) lines[i] = keys[i].line();
}

std::vector<std::uint32_t> name_order(const Lines& lines, const std::vector<std::uint32_t>& at) {
  const Keys keys = sorted_name_keys(
      at.size(), [&](std::size_t i) { return lines[at[i]]; }, nullptr);
  std::vector<std::uint32_t> order(keys.size());
  // Each key's place is looked up all over `at`: on all cores.
  platform::parallel_for_slices(keys.size(), kItemsPerThread,
                                [&](std::size_t, std::size_t first, std::size_t last) {
                                  for (std::size_t i = first; i < last; ++i)
                                    order[i] = at[keys[i].index];
                                });
  // The sort may put identical lines in any order: they go in the order of
  // their places. Lines of another key head or size differ without a look at
  // their texts.
  for (std::size_t run = 0; run < keys.size();) {
    std::size_t end = run + 1;
    while (end < keys.size() && keys[end].head == keys[run].head &&
           keys[end].line_size == keys[run].line_size && keys[end].line() == keys[run].line())
      ++end;
    if (end - run > 1)
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(run),
                order.begin() + static_cast<std::ptrdiff_t>(end));
    run = end;
  }
  return order;
}

void sort_whole_lines(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end());
}

}  // namespace fileops
