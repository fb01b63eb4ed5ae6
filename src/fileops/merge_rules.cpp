// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_rules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "config/board_settings.h"
#include "descriptions/line_starts.h"
#include "fileops/head_sort.h"

namespace fileops {

// The board settings file is hidden from DIR already; a command interpreter
// that lists hidden files must not make it a new file either.
const std::vector<std::string> kOwnFiles = {"QORMGR.DAT",
                                            "QORMGR.EXE",
                                            "QORMGR.TAG",
                                            "QORMGR.TRP",
                                            "QORMGRSU.EXE",
                                            "QORMGRTM.TMP",
                                            std::string(config::kBoardSettingsFile)};

namespace {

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
  // smaller ones are compared whole.
  static constexpr std::ptrdiff_t kDeeperFrom = 32;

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

  // The same for entries placed by their first bytes.
  void sort(Entry* first, const TopBytesPlacement& placed) const {
    sort_by_head_in_parts(first, placed, finisher(first));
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
      } else if (end - run > kDeeperFrom && offset < 256) {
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

}  // namespace

descriptions::LineStarts unlisted_starts(const config::TrapLines& traps,
                                         const std::string& list_file_name) {
  descriptions::LineStarts starts;
  for (const std::string& t : traps)
    if (t != config::kNotUsed) starts.add(t);
  starts.add(list_file_name);
  for (const std::string& own : kOwnFiles) starts.add(own);
  return starts;
}

void remove_unlisted(Lines& lines, const config::TrapLines& traps,
                     const std::string& list_file_name) {
  const descriptions::LineStarts starts = unlisted_starts(traps, list_file_name);
  std::erase_if(lines, [&](std::string_view line) { return line.empty() || starts.begins(line); });
}

void remove_described(Lines& lines, const descriptions::TagList& tags, TextRanks* ranks) {
  // Entries (no comment lines, no empty lines) sorted by text, the last
  // position of a text last among its copies. Every line that begins with s
  // sorts right after the copies of s, so s is a strict prefix of another
  // entry exactly when the next different entry begins with it; of identical
  // entries the last position stays.
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  // Each line's mark: an entry's rank once it is known to stay, kDropped
  // until then; kNoRank for comment lines and empty lines, which stay.
  constexpr std::uint32_t kDropped = kNoRank - 1;
  TextRanks own_marks;
  TextRanks& marks = ranks ? *ranks : own_marks;
  marks.clear();
  marks.reserve(lines.size());
  TopBytesPlacement placed(lines.size());
  std::size_t n = 0;
  for (const std::string_view line : lines) {
    if (line.empty() || comments.begins(line)) {
      marks.push_back(kNoRank);
      continue;
    }
    marks.push_back(kDropped);
    placed.count(line);
    ++n;
  }
  std::vector<Entry> entries(n);
  placed.start_placing();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (marks[i] == kDropped) entries[placed.place(lines[i])] = Entry::of(lines[i], i);
  std::vector<Follows> follows(n, Follows::other);
  const TextSort order(entries.data(), follows.data());
  order.sort(entries.data(), placed);
  // Identical texts share a rank; only the copy that stays needs it.
  std::uint32_t rank = 0;
  for (std::size_t k = 0, e; k < entries.size(); k = e, ++rank) {
    e = k + 1;
    while (e < entries.size() && follows[e] == Follows::same) ++e;
    const bool extended = e < entries.size() && follows[e] == Follows::extends;
    if (!extended) marks[entries[e - 1].position] = rank;
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (marks[i] == kDropped) continue;
    marks[w] = marks[i];
    lines[w++] = lines[i];
  }
  lines.resize(w);
  marks.resize(w);
}

void drop_trailing_continuations(Lines& lines, TextRanks* ranks) {
  while (!lines.empty() && (lines.back().empty() || lines.back().front() == ' ')) lines.pop_back();
  if (ranks) ranks->resize(lines.size());
}

void clean(Lines& lines, const config::TrapLines& traps, const std::string& list_file_name,
           const descriptions::TagList& tags, TextRanks* ranks) {
  remove_unlisted(lines, traps, list_file_name);
  remove_described(lines, tags, ranks);
  drop_trailing_continuations(lines, ranks);
}

std::string_view name_key(std::string_view line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string_view::npos ? 0 : dot + 1;
  return line.substr(0, std::min(line.size(), p + 3));
}

namespace {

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

// The keys of n lines, sorted by name: line_at(i) gives line i. Lines whose
// keys and texts are both equal are identical, so any order of them is the
// stable one.
template <class LineAt>
std::vector<Key> sorted_name_keys(std::size_t n, LineAt line_at, const TextRanks* ranks) {
  // A key begins as its line does (with two bytes, if the line has them).
  TopBytesPlacement placed(n);
  for (std::size_t i = 0; i < n; ++i) placed.count(line_at(i));
  std::vector<Key> keys(n);
  placed.start_placing();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view line = line_at(i);
    const std::string_view key = name_key(line);
    keys[placed.place(line)] = Key{head_of(key),
                                   line.data(),
                                   static_cast<std::uint32_t>(line.size()),
                                   static_cast<std::uint32_t>(key.size()),
                                   ranks ? (*ranks)[i] : kNoRank,
                                   static_cast<std::uint32_t>(i)};
  }
  // Keys equal in their first eight bytes are compared whole, then by line.
  // A key of at most eight bytes is all in its head: of two keys of one head
  // the shorter comes first when either is that short.
  auto by_key_then_line = [](const Key& a, const Key& b) {
    if (a.size != b.size && std::min(a.size, b.size) <= 8) return a.size < b.size;
    const std::string_view la = a.line(), lb = b.line();
    if (a.size > 8) {
      const std::string_view ka = la.substr(8, a.size - 8), kb = lb.substr(8, b.size - 8);
      if (int order = ka.compare(kb)) return order < 0;
    }
    if (a.rank != kNoRank && b.rank != kNoRank) return a.rank < b.rank;
    return la.substr(a.size) < lb.substr(b.size);
  };
  // Keys of one line order, sorted by text (such as the many continuation
  // lines, whose key is their first three spaces).
  const TextSort text_sort;
  auto by_line = [&](Key* first, Key* last) {
    // Known ranks are sorted on in place of the heads, which are all the
    // same here and not looked at again.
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
  };
  // A run of keys of one head: keys of at most eight bytes differ only in
  // zero bytes at their ends, so the shorter comes first, before every
  // longer key; the lines of one such key go by line.
  auto order_run = [&](Key* run, Key* end) {
    if (end - run <= 32) {
      std::sort(run, end, by_key_then_line);
      return;
    }
    auto size_class = [](const Key& k) { return std::min<std::uint32_t>(k.size, 9); };
    std::sort(run, end, [&](const Key& a, const Key& b) { return size_class(a) < size_class(b); });
    for (Key* group = run; group != end;) {
      Key* group_end = std::find_if(
          group, end, [&](const Key& k) { return size_class(k) != size_class(*group); });
      if (group->size > 8)
        std::sort(group, group_end, by_key_then_line);
      else
        by_line(group, group_end);
      group = group_end;
    }
  };
  sort_by_head_in_parts(keys.data(), placed, [&](Key* first, Key* last) {
    for (Key* run = first; run != last;) {
      Key* end = std::find_if(run, last, [&](const Key& k) { return k.head != run->head; });
      if (end - run > 1) order_run(run, end);
      run = end;
    }
  });
  return keys;
}

}  // namespace

void sort_by_name(Lines& lines, const TextRanks* ranks) {
  const std::vector<Key> keys = sorted_name_keys(
      lines.size(), [&](std::size_t i) { return lines[i]; }, ranks);
  for (std::size_t i = 0; i < keys.size(); ++i) lines[i] = keys[i].line();
}

std::vector<std::uint32_t> name_order(const Lines& lines, const std::vector<std::uint32_t>& at) {
  const std::vector<Key> keys = sorted_name_keys(
      at.size(), [&](std::size_t i) { return lines[at[i]]; }, nullptr);
  std::vector<std::uint32_t> order(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = at[keys[i].index];
  return order;
}

void sort_whole_lines(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end());
}

bool holds_comment_line(const Lines& lines, const descriptions::TagList& tags, bool every_slot) {
  descriptions::LineStarts in_use;
  for (const std::string& slot : tags.slots)
    if (every_slot || slot != config::kNotUsed) in_use.add(slot);
  return std::any_of(lines.begin(), lines.end(),
                     [&](std::string_view line) { return in_use.begins(line); });
}

}  // namespace fileops
