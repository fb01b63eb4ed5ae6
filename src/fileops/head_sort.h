#pragma once
// Sorting lines by their first bytes without touching the lines: each item
// carries the next eight bytes of its text as a number, and a radix sort over
// those numbers needs the text only where they are equal.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fileops {

// Eight bytes of s from `offset`, big-endian, zero-padded. Ordering by it
// agrees with byte order (unsigned, as string_view compares) wherever it
// differs, given that the bytes before `offset` are equal.
inline std::uint64_t head_of(std::string_view s, std::size_t offset = 0) {
  unsigned char b[8] = {};
  if (offset < s.size())
    std::memcpy(b, s.data() + offset, std::min<std::size_t>(8, s.size() - offset));
  std::uint64_t v;
  std::memcpy(&v, b, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

namespace head_sort {

using Counts = std::array<std::size_t, 256>;

template <class Item>
std::size_t byte_of(const Item& item, int shift) {
  return static_cast<std::size_t>((item.head >> shift) & 0xff);
}

template <class Item>
Counts count_bytes(const Item* first, const Item* last, int shift) {
  Counts count{};
  for (const Item* p = first; p != last; ++p) ++count[byte_of(*p, shift)];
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

// Puts the items in the order of their byte at `shift`, each moved into its
// part by swaps; `count` is how many items each byte has.
template <class Item>
void partition(Item* first, int shift, const Counts& count) {
  Counts next, end;
  std::size_t sum = 0;
  for (std::size_t d = 0; d < 256; ++d) {
    next[d] = sum;
    sum += count[d];
    end[d] = sum;
  }
  for (std::size_t d = 0; d < 256; ++d) {
    while (next[d] != end[d]) {
      Item item = first[next[d]];
      for (std::size_t b = byte_of(item, shift); b != d; b = byte_of(item, shift))
        std::swap(item, first[next[b]++]);
      first[next[d]++] = item;
    }
  }
}

}  // namespace head_sort

// Sorts [first, last) by the member `head` in place, a byte at a time from
// the highest (each part of equal bytes so far put in place by swaps, then
// sorted on by the next byte); small parts by std::sort. Not stable: items of
// equal head come in any order. Bytes that all items of a part share are
// found in one pass and cost no pass of their own.
template <class Item>
void sort_by_head(Item* first, Item* last, int shift = 56) {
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
  for (std::size_t d = 0, at = 0; d < 256; at += count[d++])
    if (count[d] > 1) sort_by_head(first + at, first + at + count[d], shift - 8);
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
  for (std::size_t d = 0, at = 0; d < 256; at += count[d++]) {
    if (count[d] == 0) continue;
    Item* part = first + at;
    if (shift > 0) sort_by_head(part, part + count[d], shift - 8);
    finish(part, part + count[d]);
  }
}

}  // namespace fileops
