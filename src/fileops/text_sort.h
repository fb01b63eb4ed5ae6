// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sort of lines by text that the duplicate removal and the sort by name
// share: a radix sort on eight bytes at a time (head_sort.h) that goes on to
// the next bytes only for many entries of equal bytes so far, and notes, while
// the texts are at hand, how each sorted text stands to the one before it.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "fileops/head_sort.h"

namespace fileops {

// An entry of a sort by text: a line's text, position and first eight
// bytes (taken while the lines are read in order, so that sorting and
// comparing seldom need the line itself, and reach it in one step when they
// do). `head` is the eight bytes that the sort is at; once sorted, any
// number.
struct Entry {
  std::uint64_t head;
  const char* data;
  std::uint32_t size;
  std::uint32_t position;

  static Entry of(std::string_view line, std::size_t position) {
    return Entry{head_of(line), line.data(), static_cast<std::uint32_t>(line.size()),
                 static_cast<std::uint32_t>(position)};
  }
};

// An allocator whose lists are made without clearing their items first: for
// the big lists of a sort, whose every item is written before it is read
// (clearing them would cost a pass over memory as big as the list).
template <class T>
struct NotCleared : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = NotCleared<U>;
  };
  NotCleared() = default;
  template <class U>
  NotCleared(const NotCleared<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The entries of a sort by text.
using Entries = std::vector<Entry, NotCleared<Entry>>;

// How a sorted entry's text stands to the text of the entry before it.
enum class Follows : std::uint8_t {
  other,    // differs from it, and does not begin with it
  same,     // is the same text
  extends,  // begins with it and is longer
};

// Sorts entries of lines by text; of entries of the same text, the one of
// the last position comes last. Given a place for them, it also notes how
// each sorted entry's text stands to the one before it, while the texts it
// compared are still at hand.
class TextSort {
  // Runs of more entries of equal head than this go on to the next bytes;
  // smaller ones are compared whole. A pass on the next bytes costs a pass
  // over 256 counters besides the entries; below about 32 entries the few
  // comparisons of std::sort (n log n, 160 for 32), each mostly decided in
  // the first bytes past the head, cost less.
  static constexpr std::ptrdiff_t kDeeperFrom = 32;
  // How deep the sort goes on equal bytes before it compares the rest whole:
  // 32 rounds of eight bytes. It bounds the depth of the recursion whatever
  // the lines (a line read from a file may be kilobytes long); it lies past
  // the 230 characters of the longest line an edit makes, so that ordinary
  // files never reach it, and the bytes that all entries of a run share are
  // passed over at once without a round of their own.
  static constexpr std::size_t kDeepest = 256;

  // Finishes each part of entries sorted by head, the parts coming in order.
  auto finisher(const Entry* first) const {
    return [this, first](Entry* f, Entry* l) {
      if (f != first && f != l) note_by_heads(f - 1, f, 0);
      sort_runs(f, l, 0);
    };
  }

 public:
  TextSort() = default;
  // follows[i] is noted for the entry at base + i.
  TextSort(const Entry* base, Follows* follows) : base_(base), follows_(follows) {}

  // Sorts all entries by text.
  void sort(Entry* first, Entry* last) const {
    sort_by_head_in_parts(first, last, finisher(first));
  }

  // The same for entries placed by their first bytes, on all cores. Each
  // part is sorted on its own; how the first entry of each stands to the
  // last of the part before is noted once all are sorted, from the heads at
  // their starts, as the parts coming in order would note it.
  void sort(Entry* first, const TopBytesPlacement& placed) const {
    std::vector<std::vector<Entry*>> starts(kMostSlices);
    const std::size_t slices = sort_by_head_in_parts_on_cores(
        first, placed, [this, &starts](Entry* f, Entry* l, std::size_t slice) {
          if (f != l) starts[slice].push_back(f);
          sort_runs(f, l, 0);
        });
    for (std::size_t s = 0; s < slices; ++s)
      for (Entry* f : starts[s])
        if (f != first) note(f, by_words(f[-1], head_of(text(f[-1])), *f, head_of(text(*f)), 0));
  }

 private:
  // Sorts entries whose bytes before `offset` are equal by text, then
  // position.
  void sort(Entry* first, Entry* last, std::size_t offset) const {
    sort_by_head(first, last);
    sort_runs(first, last, offset);
  }

  // Sorts each run of entries of equal head, sorted by head already. Entries
  // equal in their head go on to the next eight bytes while they are many
  // and have bytes left; the rest are compared whole.
  void sort_runs(Entry* first, Entry* last, std::size_t offset) const {
    for (Entry* run = first; run != last;) {
      if (run != first) note_by_heads(run - 1, run, offset);
      Entry* end = run + 1;
      bool longer = run->size > offset + 8;
      for (; end != last && end->head == run->head; ++end)
        longer = longer || end->size > offset + 8;
      if (end - run < 2) {
        // alone in its run
      } else if (!longer) {
        // Equal up to their ends but for zero bytes there: the shorter is a
        // leading part of the longer. Of one size the texts are the same,
        // and of those only the last position counts, which goes last.
        const std::uint64_t head = run->head;
        if (std::any_of(run + 1, end, [run](const Entry& e) { return e.size != run->size; })) {
          for (Entry* e = run; e != end; ++e) e->head = e->size;
          sort_by_head(run, end);
          for (Entry* e = run; e != end; ++e) e->head = head;
        }
        for (Entry* same = run; same != end;) {
          Entry* same_end = same + 1;
          Entry* last_position = same;
          for (; same_end != end && same_end->size == same->size; ++same_end) {
            if (same_end->position > last_position->position) last_position = same_end;
            note(same_end, Follows::same);
          }
          std::swap(*last_position, same_end[-1]);
          if (same_end != end) note(same_end, Follows::extends);
          same = same_end;
        }
      } else if (end - run > kDeeperFrom && offset < kDeepest) {
        // Bytes that every entry of the run shares are passed over at once
        // (many identical continuation lines share dozens).
        const std::size_t next = offset + 8 + shared_bytes(run, end, offset + 8) / 8 * 8;
        const std::uint64_t head = run->head;
        for (Entry* e = run; e != end; ++e) e->head = head_of(text(*e), next);
        sort(run, end, next);
        // Only the last entry's head is looked at again, by the note on the
        // entry after it.
        end[-1].head = head;
      } else if (end - run == 2) {
        order_pair(run, offset);
      } else {
        std::sort(run, end, [&](const Entry& a, const Entry& b) {
          if (int order = text(a).compare(text(b))) return order < 0;
          return a.position < b.position;
        });
        if (follows_)
          for (Entry* e = run + 1; e != end; ++e) note(e, by_texts(e[-1], *e));
      }
      run = end;
    }
  }

  // Puts two entries of equal bytes up to `offset` + 8 in order, eight bytes
  // at a time, and notes how the second stands to the first.
  void order_pair(Entry* a, std::size_t offset) const {
    Entry* b = a + 1;
    const std::string_view ta = text(*a), tb = text(*b);
    const std::size_t longest = std::max(ta.size(), tb.size());
    for (std::size_t at = offset + 8; at < longest; at += 8) {
      const std::uint64_t wa = head_of(ta, at), wb = head_of(tb, at);
      if (wa == wb) continue;
      const bool swapped = wb < wa;
      if (swapped) std::swap(*a, *b);
      note(b, by_words(*a, swapped ? wb : wa, *b, swapped ? wa : wb, at));
      return;
    }
    // Equal up to their ends but for zero bytes there.
    if (b->size < a->size || (b->size == a->size && b->position < a->position)) std::swap(*a, *b);
    note(b, a->size == b->size ? Follows::same : Follows::extends);
  }

  // How b stands to a, which comes before it, from their heads at `offset`
  // alone: the heads differ, and the bytes before `offset` are equal.
  void note_by_heads(const Entry* a, const Entry* b, std::size_t offset) const {
    note(b, by_words(*a, a->head, *b, b->head, offset));
  }

  // How b stands to a from the differing words wa < wb, their eight bytes
  // at `at`, all bytes before being equal: b begins with a only if a ends
  // within wa, and wb begins as wa.
  static Follows by_words(const Entry& a, std::uint64_t wa, const Entry& b, std::uint64_t wb,
                          std::size_t at) {
    const bool a_ends_here = a.size <= at + 8 && a.size <= b.size;
    const std::size_t rest = a.size > at ? a.size - at : 0;
    return a_ends_here && (wb & mask(rest)) == wa ? Follows::extends : Follows::other;
  }

  static Follows by_texts(const Entry& a, const Entry& b) {
    if (text(b) == text(a)) return Follows::same;
    return text(b).starts_with(text(a)) ? Follows::extends : Follows::other;
  }

  void note(const Entry* e, Follows how) const {
    if (follows_) follows_[e - base_] = how;
  }

  // How many bytes from `from` on all entries share, the bytes past a line's
  // end counting as zeros (as in a head), up to the end of the longest.
  std::size_t shared_bytes(const Entry* first, const Entry* last, std::size_t from) const {
    std::size_t longest = 0;
    for (const Entry* e = first; e != last; ++e) longest = std::max<std::size_t>(longest, e->size);
    std::size_t shared = longest > from ? longest - from : 0;
    const std::string_view a = text(*first);
    for (const Entry* e = first + 1; e != last && shared > 0; ++e) {
      const std::string_view b = text(*e);
      std::size_t k = 0;
      for (; k < shared; k += 8) {
        if (std::uint64_t differ = head_of(a, from + k) ^ head_of(b, from + k)) {
          k += static_cast<std::size_t>(std::countl_zero(differ)) / 8;
          break;
        }
      }
      shared = std::min(shared, k);
    }
    return shared;
  }

  // The high n bytes of a head.
  static std::uint64_t mask(std::size_t n) {
    return n == 0 ? 0 : n >= 8 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (8 * (8 - n));
  }
  static std::string_view text(const Entry& e) { return {e.data, e.size}; }

  const Entry* base_ = nullptr;
  Follows* follows_ = nullptr;
};

}  // namespace fileops
