// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting lines by their first bytes without touching the lines: each item
// carries the next eight bytes of its text as a number, and a radix sort over
// those numbers needs the text only where they are equal. Eight bytes because
// that is the widest number compared in one step; 256 counters, one a byte.
// It is how the merge rules (merge_rules.h) sort in O(n) passes over the
// bytes instead of comparing texts, for the same order as std::sort by bytes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/parallel.h"

namespace fileops {

// Eight bytes of s from `offset`, big-endian, zero-padded. Ordering by it
// agrees with byte order (unsigned, as string_view compares) wherever it
// differs, given that the bytes before `offset` are equal.
namespace head_sort {

// The n bytes at p, big-endian, as a number of n bytes.
template <class Number>
Number load_big_endian(const char* p) {
  Number v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof v == 8) return __builtin_bswap64(v);
    if constexpr (sizeof v == 4) return __builtin_bswap32(v);
    if constexpr (sizeof v == 2) return __builtin_bswap16(v);
  }
  return v;
}

// The k bytes at p, 0 < k < 8, in the top bytes of a number: two loads that
// may overlap instead of a loop over the bytes.
inline std::uint64_t tail_at(const char* p, std::size_t k) {
  const int low = static_cast<int>(64 - 8 * k);
  if (k >= 4)
    return std::uint64_t{load_big_endian<std::uint32_t>(p)} << 32 |
           std::uint64_t{load_big_endian<std::uint32_t>(p + k - 4)} << low;
  if (k >= 2)
    return std::uint64_t{load_big_endian<std::uint16_t>(p)} << 48 |
           std::uint64_t{load_big_endian<std::uint16_t>(p + k - 2)} << low;
  return std::uint64_t{static_cast<unsigned char>(*p)} << 56;
}

}  // namespace head_sort

inline std::uint64_t head_of(std::string_view s, std::size_t offset = 0) {
  if (offset + 8 <= s.size()) return head_sort::load_big_endian<std::uint64_t>(s.data() + offset);
  if (offset < s.size()) return head_sort::tail_at(s.data() + offset, s.size() - offset);
  return 0;
}

namespace head_sort {

// How many items have each byte, and the lowest and highest byte that any
// has, so that passes over the bytes can leave out those that none has.
struct Counts {
  std::array<std::uint32_t, 256> of{};
  std::size_t low = 256, high = 0;

  void add(std::size_t byte) {
    ++of[byte];
    low = std::min(low, byte);
    high = std::max(high, byte);
  }
  // The bytes from `low` to `high`; empty when no item was counted.
  std::size_t begin() const { return low; }
  std::size_t end() const { return low > high ? low : high + 1; }
};

template <class Item>
std::size_t byte_of(const Item& item, int shift) {
  return static_cast<std::size_t>((item.head >> shift) & 0xff);
}

template <class Item>
Counts count_bytes(const Item* first, const Item* last, int shift) {
  Counts count;
  for (const Item* p = first; p != last; ++p) count.add(byte_of(*p, shift));
  return count;
}

// The shift of the highest byte in which the items' heads differ, at most
// `shift`; -1 when every head is the same.
template <class Item>
int first_differing_byte(const Item* first, const Item* last, int shift) {
  std::uint64_t differ = 0;
  for (const Item* p = first; p != last; ++p) differ |= p->head ^ first->head;
  differ &= shift >= 56 ? ~std::uint64_t{0} : (std::uint64_t{1} << (shift + 8)) - 1;
  if (differ == 0) return -1;
  return (63 - std::countl_zero(differ)) / 8 * 8;
}

// Where the part of each byte starts (for the bytes counted).
inline std::array<std::size_t, 256> part_starts(const Counts& count) {
  std::array<std::size_t, 256> start;
  std::size_t sum = 0;
  for (std::size_t d = count.begin(); d != count.end(); ++d) {
    start[d] = sum;
    sum += count.of[d];
  }
  return start;
}

// Puts the items in the order of their byte at `shift`, each moved into its
// part by swaps; `count` is how many items each byte has.
template <class Item>
void partition(Item* first, int shift, const Counts& count) {
  std::array<std::size_t, 256> next = part_starts(count), end;
  for (std::size_t d = count.begin(); d != count.end(); ++d) end[d] = next[d] + count.of[d];
  for (std::size_t d = count.begin(); d != count.end(); ++d) {
    while (next[d] != end[d]) {
      Item item = first[next[d]];
      for (std::size_t b = byte_of(item, shift); b != d; b = byte_of(item, shift))
        std::swap(item, first[next[b]++]);
      first[next[d]++] = item;
    }
  }
}

// Calls part(first, last) on each part of items in the order of their byte,
// `count` of each.
template <class Item, class Part>
void for_each_part(Item* first, const Counts& count, const Part& part) {
  for (std::size_t d = count.begin(), at = 0; d != count.end(); at += count.of[d++])
    if (count.of[d] > 0) part(first + at, first + at + count.of[d]);
}

}  // namespace head_sort

// Sorts [first, last) by the member `head` in place, a byte at a time from
// the highest (each part of equal bytes so far put in place by swaps, then
// sorted on by the next byte); small parts by std::sort. Not stable: items of
// equal head come in any order. Bytes that all items of a part share are
// found in one pass and cost no pass of their own.
template <class Item>
void sort_by_head(Item* first, Item* last, int shift = 56) {
  // A pass of a byte costs a pass over its 256 counters on top of the
  // items; for a part of up to 64 items, comparing their heads (integers) is
  // cheaper than that.
  constexpr std::size_t kSmall = 64;
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n <= kSmall) {
    std::sort(first, last, [](const Item& a, const Item& b) { return a.head < b.head; });
    return;
  }
  shift = head_sort::first_differing_byte(first, last, shift);
  if (shift < 0) return;
  const head_sort::Counts count = head_sort::count_bytes(first, last, shift);
  head_sort::partition(first, shift, count);
  if (shift == 0) return;
  head_sort::for_each_part(first, count, [shift](Item* f, Item* l) {
    if (l - f > 1) sort_by_head(f, l, shift - 8);
  });
}

// Sorts as sort_by_head does, then hands `finish` each part of the items that
// share every byte down to the first byte on which the items differ (so
// items of equal head always share a part), each as soon as it is sorted,
// while its items are still at hand.
template <class Item, class Finish>
void sort_by_head_in_parts(Item* first, Item* last, const Finish& finish) {
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n < 2) {
    finish(first, last);
    return;
  }
  const int shift = head_sort::first_differing_byte(first, last, 56);
  if (shift < 0) {
    finish(first, last);  // every head is the same
    return;
  }
  const head_sort::Counts count = head_sort::count_bytes(first, last, shift);
  head_sort::partition(first, shift, count);
  head_sort::for_each_part(first, count, [&](Item* f, Item* l) {
    if (shift > 0) sort_by_head(f, l, shift - 8);
    finish(f, l);
  });
}

// Items put in the order of the first bytes of their texts as they are made,
// which costs less than passes of swaps over a big list: first each text is
// counted, then each item is given its place. Lists of more items than there
// are pairs of bytes go by their first two bytes, the rest by their first.
class TopBytesPlacement {
 public:
  explicit TopBytesPlacement(std::size_t items)
      : two_bytes_(items > kPairs), at_(two_bytes_ ? kTwoByteTops : 256, 0), low_(at_.size()) {}

  void count(std::string_view text) {
    const std::size_t top = top_of(text);
    ++at_[top];
    low_ = std::min(low_, top);
    high_ = std::max(high_, top);
  }
  // Once every text is counted: where the item of each text goes, in turn.
  void start_placing() {
    std::uint32_t sum = 0;
    for (std::size_t t = low_; t <= high_; ++t) sum += std::exchange(at_[t], sum);
  }
  std::size_t place(std::string_view text) { return at_[top_of(text)]++; }
  // Instead of counting: the texts were counted by `slices`, each a run of
  // the items in their order, every one made for as many items as this one.
  // This takes the count of all, as once every item is placed, and each of
  // the slices places its own texts where they go among all: after those of
  // the same first bytes in the slices before it.
  void place_in_slices(std::vector<TopBytesPlacement>& slices) {
    for (const TopBytesPlacement& s : slices) {
      low_ = std::min(low_, s.low_);
      high_ = std::max(high_, s.high_);
    }
    std::uint32_t sum = 0;
    for (std::size_t t = low_; t <= high_; ++t) {
      for (TopBytesPlacement& s : slices) sum += std::exchange(s.at_[t], sum);
      at_[t] = sum;
    }
  }
  // Once every item is placed: part(first, last) on each part of one start,
  // in order.
  template <class Item, class Part>
  void for_each_part(Item* first, const Part& part) const {
    std::uint32_t begin = 0;
    for (std::size_t t = low_; t <= high_; ++t) {
      if (at_[t] > begin) part(first + begin, first + at_[t]);
      begin = at_[t];
    }
  }
  // Once every item is placed: how many there are.
  std::size_t items() const { return low_ > high_ ? 0 : at_[high_]; }
  // The parts as for_each_part hands them on, where each ends; shared into
  // `slices` runs of parts of about equal items: where each run of parts
  // ends, in the list of ends.
  struct Slices {
    std::vector<std::uint32_t> part_ends;
    std::vector<std::size_t> slice_ends;
  };
  Slices slices(std::size_t slices) const {
    Slices s;
    std::uint32_t begin = 0;
    for (std::size_t t = low_; t <= high_; ++t) {
      if (at_[t] > begin) s.part_ends.push_back(at_[t]);
      begin = at_[t];
    }
    const std::uint64_t items = s.part_ends.empty() ? 0 : s.part_ends.back();
    for (std::size_t k = 0; k < s.part_ends.size(); ++k)
      if (s.slice_ends.size() + 1 < slices &&
          s.part_ends[k] >= items * (s.slice_ends.size() + 1) / slices)
        s.slice_ends.push_back(k + 1);
    if (s.slice_ends.empty() || s.slice_ends.back() != s.part_ends.size())
      s.slice_ends.push_back(s.part_ends.size());
    return s;
  }

 private:
  // 65536 counters (256 KiB) cost as much to clear and scan as a list of
  // that many items costs to count, and a list placed on several cores has
  // them once for each slice and once for all: only a list of four times as
  // many items gains from the finer first placement.
  static constexpr std::size_t kPairs = std::size_t{1} << 18;
  static constexpr std::size_t kTwoByteTops = std::size_t{1} << 16;

  // The top byte or two of the text's head.
  std::size_t top_of(std::string_view text) const {
    if (text.empty()) return 0;
    const std::size_t first = static_cast<unsigned char>(text[0]);
    if (!two_bytes_) return first;
    return first << 8 | (text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0);
  }

  bool two_bytes_;
  std::vector<std::uint32_t> at_;
  std::size_t low_, high_ = 0;  // low_ > high_ until a text is counted
};

// Sorts as sort_by_head_in_parts does items placed by their first bytes.
template <class Item, class Finish>
void sort_by_head_in_parts(Item* first, const TopBytesPlacement& placed, const Finish& finish) {
  placed.for_each_part(first, [&](Item* f, Item* l) { sort_by_head_in_parts(f, l, finish); });
}

// The fewest items of a merge's list worth a thread of their own: waking a
// thread of the pool costs about what the work on that many items does.
inline constexpr std::size_t kItemsPerThread = std::size_t{1} << 14;

// The most runs of parts sort_by_head_in_parts_on_cores makes.
inline constexpr std::size_t kMostSlices = 32;

// The same on all cores: each thread takes runs of whole parts,
// and finish(first, last, slice) is told which run (0 to slices - 1) its part
// is of; it must touch nothing outside its part. Returns the number of runs.
template <class Item, class Finish>
std::size_t sort_by_head_in_parts_on_cores(Item* first, const TopBytesPlacement& placed,
                                           const Finish& finish) {
  // Parts of one first two bytes are many and mostly small; a few runs a
  // thread even out the parts of many items.
  const std::size_t threads = platform::parallel_threads(placed.items(), kItemsPerThread);
  constexpr std::size_t kSlicesPerThread = 4;
  const TopBytesPlacement::Slices s =
      placed.slices(threads == 1 ? 1 : std::min(threads * kSlicesPerThread, kMostSlices));
  platform::parallel_for(
      s.slice_ends.size(),
      [&](std::size_t slice) {
        std::size_t k = slice == 0 ? 0 : s.slice_ends[slice - 1];
        for (; k < s.slice_ends[slice]; ++k) {
          Item* f = first + (k == 0 ? 0 : s.part_ends[k - 1]);
          Item* l = first + s.part_ends[k];
          sort_by_head_in_parts(f, l, [&](Item* pf, Item* pl) { finish(pf, pl, slice); });
        }
      },
      kSlicesPerThread);
  return s.slice_ends.size();
}

}  // namespace fileops
