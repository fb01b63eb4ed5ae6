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
#include <vector>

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

// A stable radix sort of [first, last) by the member `head`, eleven bits at
// a time from the lowest (six passes); bits that all items share cost no
// pass. `scratch` must hold at least last - first items.
template <class Item>
void radix_sort_by_head(Item* first, Item* last, Item* scratch) {
  constexpr int kBits = 11, kPasses = (64 + kBits - 1) / kBits;
  constexpr std::uint64_t kMask = (1u << kBits) - 1;
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n < 2) return;
  std::vector<std::uint32_t> counts(std::size_t{kPasses} << kBits);
  for (const Item* p = first; p != last; ++p)
    for (int pass = 0; pass < kPasses; ++pass)
      ++counts[(std::size_t(pass) << kBits) + ((p->head >> (kBits * pass)) & kMask)];
  Item* from = first;
  Item* to = scratch;
  for (int pass = 0; pass < kPasses; ++pass) {
    std::uint32_t* count = counts.data() + (std::size_t(pass) << kBits);
    if (count[(first->head >> (kBits * pass)) & kMask] == n) continue;
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d <= kMask; ++d) {
      std::uint32_t here = count[d];
      count[d] = sum;
      sum += here;
    }
    for (const Item* p = from; p != from + n; ++p)
      to[count[(p->head >> (kBits * pass)) & kMask]++] = *p;
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
}

}  // namespace fileops
