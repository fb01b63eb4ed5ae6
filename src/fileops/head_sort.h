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

// Sorts [first, last) by the member `head` in place, a byte at a time from
// the highest (each part of equal bytes so far put in place by swaps, then
// sorted on by the next byte); small parts by std::sort. Not stable: items of
// equal head come in any order. Bytes that all items of a part share cost no
// pass of their own.
template <class Item>
void sort_by_head(Item* first, Item* last, int shift = 56) {
  constexpr std::size_t kSmall = 64;
  for (;;) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n <= kSmall) {
      std::sort(first, last, [](const Item& a, const Item& b) { return a.head < b.head; });
      return;
    }
    auto byte = [shift](const Item& item) { return (item.head >> shift) & 0xff; };
    std::array<std::size_t, 256> count{};
    for (const Item* p = first; p != last; ++p) ++count[byte(*p)];
    if (count[byte(*first)] == n) {
      if (shift == 0) return;
      shift -= 8;
      continue;
    }
    std::array<std::size_t, 256> next, end;
    std::size_t sum = 0;
    for (std::size_t d = 0; d < 256; ++d) {
      next[d] = sum;
      sum += count[d];
      end[d] = sum;
    }
    for (std::size_t d = 0; d < 256; ++d) {
      while (next[d] != end[d]) {
        Item item = first[next[d]];
        for (std::size_t b = byte(item); b != d; b = byte(item)) std::swap(item, first[next[b]++]);
        first[next[d]++] = item;
      }
    }
    if (shift == 0) return;
    for (std::size_t d = 0, at = 0; d < 256; at += count[d++])
      if (count[d] > 1) sort_by_head(first + at, first + at + count[d], shift - 8);
    return;
  }
}

}  // namespace fileops
