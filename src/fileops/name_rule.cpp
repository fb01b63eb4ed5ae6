// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/name_rule.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>

#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "fileops/head_sort.h"
#include "platform/parallel.h"

namespace fileops {

namespace {

std::string_view text_of(const Entry& e) {
  return {e.data, e.size};
}

bool begins_with(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// What a byte is to a name: it ends a word (a blank, a line end), or it may
// stand in a DOS name in capitals.
constexpr std::uint8_t kEndsWord = 1, kInName = 2;
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (char c : std::string_view(" \t\r\n")) kinds[static_cast<unsigned char>(c)] = kEndsWord;
  for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (char c : std::string_view("!#$%&'()-@^_`{}~"))
    kinds[static_cast<unsigned char>(c)] = kInName;
  for (int c = 0x80; c < 0x100; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  return kinds;
}();

// The first word of a line (up to a blank or a line end) and whether it is
// in its own DOS form, found in one pass.
struct FirstWord {
  std::size_t size = 0;
  bool in_form = false;
};

FirstWord first_word(std::string_view line) {
  FirstWord w;
  std::size_t dot = std::string_view::npos;
  bool form = true;
  for (; w.size < line.size(); ++w.size) {
    const std::uint8_t kind = kByteKinds[static_cast<unsigned char>(line[w.size])];
    if (kind & kEndsWord) break;
    if (kind & kInName) continue;
    if (line[w.size] == '.' && dot == std::string_view::npos)
      dot = w.size;
    else
      form = false;
  }
  const std::size_t base = dot == std::string_view::npos ? w.size : dot;
  const std::size_t ext = dot == std::string_view::npos ? 0 : w.size - dot - 1;
  w.in_form =
      form && base >= 1 && base <= 8 && ext <= 3 && (dot == std::string_view::npos || ext > 0);
  return w;
}

}  // namespace

void NameRule::named_elsewhere(std::string_view name) {
  named_otherwise_.insert(descriptions::dos_name_key(name));
}

bool NameRule::note_shape(std::size_t position) const {
  const std::string_view line = lines_[position];
  if (line.data() == leading_text_) return false;
  const FirstWord w = first_word(line);
  if (w.size == line.size()) {  // a name alone (no line is empty here)
    alone_[position] = 1;
    in_form_[position] = w.in_form;
    return !w.in_form;
  }
  // A line that continues another names no file. An entry whose name is not
  // its text's first word as it stands (quoted, or in another form) is not
  // found among the sorted texts.
  return w.size != 0 && (line.front() == '"' || !w.in_form);
}

void NameRule::note_rest(std::size_t position) {
  const std::string_view line = lines_[position];
  if (alone_[position]) {
    other_forms_[descriptions::dos_name_key(line)].push_back(static_cast<std::uint32_t>(position));
    return;
  }
  if (const std::string_view name = descriptions::entry_name(line); !name.empty())
    named_otherwise_.insert(descriptions::dos_name_key(name));
}

bool NameRule::named_in_sorted(const Entries& sorted, std::size_t from,
                               std::string_view key) const {
  // The texts that begin with the key follow each other; those that go on
  // with a TAB or a space come before those that go on with a letter.
  auto first = sorted.begin() + static_cast<std::ptrdiff_t>(from);
  if (from == 0)
    first = std::lower_bound(first, sorted.end(), key,
                             [](const Entry& e, std::string_view k) { return text_of(e) < k; });
  for (auto it = first; it != sorted.end(); ++it) {
    const std::string_view text = text_of(*it);
    if (!begins_with(text, key)) return false;
    if (text.size() == key.size() || it->data == leading_text_) continue;
    // (A block's text goes on with its line end.)
    const char next = text[key.size()];
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n') return true;
    if (static_cast<unsigned char>(next) > ' ') return false;
  }
  return false;
}

std::vector<std::uint32_t> NameRule::members(const Entries& sorted, const std::string& key) const {
  std::vector<std::uint32_t> found;
  // The copies of the name in its own DOS form, wherever they sorted.
  auto at = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(key),
                             [](const Entry& e, std::string_view k) { return text_of(e) < k; });
  for (; at != sorted.end() && text_of(*at) == key; ++at)
    if (alone_[at->position]) found.push_back(at->position);
  if (auto it = other_forms_.find(key); it != other_forms_.end())
    found.insert(found.end(), it->second.begin(), it->second.end());
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

template <class PositionAt>
std::uint32_t NameRule::keeper(std::size_t count, const PositionAt& position_at) const {
  // One of the file's before a listed one; of the same kind, the last.
  std::uint32_t keep = position_at(0);
  bool keep_listed = listed_ && listed_->has(lines_[keep].data());
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t p = position_at(i);
    const bool is_listed = listed_ && listed_->has(lines_[p].data());
    if (!is_listed || keep_listed) {
      keep = p;
      keep_listed = is_listed;
    }
  }
  return keep;
}

bool NameRule::decide_alone(const Entries& sorted, const std::vector<Follows>& follows,
                            std::size_t first, std::size_t end, std::uint32_t rank,
                            TextRanks& marks) const {
  const std::string_view text = text_of(sorted[first]);
  // The usual case: a name in its own form, of no other form and named by no
  // entry in another form. Only its copies count, and entries of its name
  // sort right after them: none when the text after them does not begin
  // with the name, as the sort noted.
  if (!in_form_[sorted[first].position] ||
      (!other_forms_.empty() && other_forms_.count(std::string(text))))
    return false;
  if (!named_otherwise_.empty() && named_otherwise_.count(std::string(text))) return true;
  if (end < sorted.size() && follows[end] == Follows::extends && named_in_sorted(sorted, end, text))
    return true;
  marks[keeper(end - first, [&](std::size_t i) { return sorted[first + i].position; })] = rank;
  return true;
}

void NameRule::decide(const Entries& sorted, const std::vector<Follows>& follows, std::size_t first,
                      std::size_t end, std::uint32_t rank, TextRanks& marks) {
  if (!decided_.empty() && decided_.count(sorted[first].position)) {
    for (std::size_t c = first; c < end; ++c)
      if (decided_.at(sorted[c].position)) marks[sorted[c].position] = rank;
    return;
  }
  if (decide_alone(sorted, follows, first, end, rank, marks)) return;
  const std::string_view text = text_of(sorted[first]);
  const bool own_form = in_form_[sorted[first].position];
  // A name of several forms: the group of its DOS name is decided whole.
  const std::string key = own_form ? std::string(text) : descriptions::dos_name_key(text);
  const std::vector<std::uint32_t> group = members(sorted, key);
  const bool described = named_otherwise_.count(key) || named_in_sorted(sorted, 0, key);
  const std::uint32_t keep =
      described ? UINT32_MAX : keeper(group.size(), [&](std::size_t i) { return group[i]; });
  for (std::uint32_t p : group) decided_[p] = p == keep;
  for (std::size_t c = first; c < end; ++c)
    if (decided_.at(sorted[c].position)) marks[sorted[c].position] = rank;
}

namespace {

// What a line is to the removal of described names.
enum class NameShape : std::uint8_t {
  kOther,     // stays as it is
  kName,      // a name alone in its own DOS form
  kNames,     // an entry: its first word, before a blank, names a file
  kDescribed  // a name alone that an entry names: it goes
};

// The first words of the entries, found by their hash: a slot holds the top
// 16 bits of a word's hash above the address of a line that begins with the
// word (user-space addresses have 48 bits), or 0 while empty. Filled and
// asked on all cores, a group of words at a time: their slots are asked of
// memory before any is looked at. The slots are cleared on all cores too,
// each thread's share of the memory touched first by that thread.
class NamedWords {
 public:
  static constexpr std::size_t kGroup = 32;

  explicit NamedWords(std::size_t words)
      : mask_(std::bit_ceil(std::max<std::size_t>(16, words * 2)) - 1),
        slots_(std::make_unique_for_overwrite<std::uint64_t[]>(mask_ + 1)) {
    platform::parallel_for_slices(
        mask_ + 1, kItemsPerThread, [&](std::size_t, std::size_t first, std::size_t last) {
          std::fill(slots_.get() + first, slots_.get() + last, std::uint64_t{0});
        });
  }

  // Whether a line's address fits beside a tag.
  static bool fits(const char* line) { return reinterpret_cast<std::uintptr_t>(line) >> 48 == 0; }

  std::uint64_t hash_of(std::string_view word) const {
    const std::uint64_t hash = std::hash<std::string_view>{}(word);
    __builtin_prefetch(&slots_[hash & mask_]);
    return hash;
  }

  // `line` begins with `word` and a blank.
  void add(std::string_view word, std::uint64_t hash, const char* line) {
    const std::uint64_t item = (hash >> 48) << 48 | reinterpret_cast<std::uintptr_t>(line);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      std::atomic_ref<std::uint64_t> slot(slots_[at]);
      std::uint64_t held = slot.load(std::memory_order_relaxed);
      if (held == 0 && slot.compare_exchange_strong(held, item, std::memory_order_relaxed)) return;
      // Another thread may have just put the same word there.
      if (is(held, hash, word)) return;
    }
  }

  bool has(std::string_view word, std::uint64_t hash) const {
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const std::uint64_t held =
          std::atomic_ref<std::uint64_t>(slots_[at]).load(std::memory_order_relaxed);
      if (held == 0) return false;
      if (is(held, hash, word)) return true;
    }
  }

 private:
  static bool is(std::uint64_t held, std::uint64_t hash, std::string_view word) {
    if (held >> 48 != hash >> 48) return false;
    // The held line's first word is followed by a blank inside the line, and
    // the word holds none: the bytes are compared one by one up to the first
    // that differs, which is never past that blank.
    const char* line = reinterpret_cast<const char*>(held & ((std::uint64_t{1} << 48) - 1));
    for (std::size_t k = 0; k < word.size(); ++k)
      if (line[k] != word[k]) return false;
    return kByteKinds[static_cast<unsigned char>(line[word.size()])] & kEndsWord;
  }

  const std::size_t mask_;
  const std::unique_ptr<std::uint64_t[]> slots_;
};

}  // namespace

void remove_described_names(Lines& lines, const descriptions::LineStarts& comments,
                            const char* leading_text) {
  const std::size_t n = lines.size();
  const std::size_t slices = platform::parallel_threads(n, kItemsPerThread);
  // Every shape is written before it is read.
  const std::unique_ptr<NameShape[]> shapes = std::make_unique_for_overwrite<NameShape[]>(n);
  std::vector<std::size_t> names(slices, 0), entries(slices, 0);
  std::atomic<bool> all_fit{true};
  platform::parallel_for_slices(
      n, kItemsPerThread, [&](std::size_t s, std::size_t first, std::size_t last) {
        std::size_t slice_names = 0, slice_entries = 0;
        bool fit = true;
        for (std::size_t i = first; i < last; ++i) {
          const std::string_view line = lines[i];
          NameShape shape = NameShape::kOther;
          if (!line.empty() && line.data() != leading_text && !comments.begins(line)) {
            const FirstWord w = first_word(line);
            if (w.size == line.size() && w.in_form) {
              shape = NameShape::kName;
            } else if (w.size > 0 && w.size < line.size()) {
              shape = NameShape::kNames;
              fit = fit && NamedWords::fits(line.data());
            }
          }
          slice_names += shape == NameShape::kName;
          slice_entries += shape == NameShape::kNames;
          shapes[i] = shape;
        }
        names[s] = slice_names;
        entries[s] = slice_entries;
        if (!fit) all_fit = false;
      });
  std::size_t all_names = 0, all_entries = 0;
  for (std::size_t s = 0; s < slices; ++s) all_names += names[s], all_entries += entries[s];
  if (all_names == 0 || all_entries == 0 || !all_fit) return;
  // Each slice's kept lines are moved to its front, then the slices together.
  std::vector<std::size_t> slice_first(slices, 0), kept(slices, 0);
  {
    NamedWords words(all_entries);
    // Of each group of lines, the words of one shape with their hashes.
    struct Word {
      std::size_t line;
      std::size_t size;
      std::uint64_t hash;
    };
    auto in_groups = [&](std::size_t first, std::size_t last, NameShape shape, auto&& take) {
      std::array<Word, NamedWords::kGroup> group;
      for (std::size_t at = first; at < last;) {
        std::size_t count = 0;
        for (; at < last && count < group.size(); ++at) {
          if (shapes[at] != shape) continue;
          const std::size_t size =
              shape == NameShape::kName ? lines[at].size() : first_word(lines[at]).size;
          group[count++] = Word{at, size, words.hash_of(lines[at].substr(0, size))};
        }
        for (std::size_t k = 0; k < count; ++k) take(group[k]);
      }
    };
    platform::parallel_for_slices(
        n, kItemsPerThread, [&](std::size_t, std::size_t first, std::size_t last) {
          in_groups(first, last, NameShape::kNames, [&](const Word& w) {
            words.add(lines[w.line].substr(0, w.size), w.hash, lines[w.line].data());
          });
        });
    platform::parallel_for_slices(n, kItemsPerThread,
                                  [&](std::size_t s, std::size_t first, std::size_t last) {
                                    in_groups(first, last, NameShape::kName, [&](const Word& w) {
                                      if (words.has(lines[w.line], w.hash))
                                        shapes[w.line] = NameShape::kDescribed;
                                    });
                                    std::size_t at = first;
                                    for (std::size_t i = first; i < last; ++i)
                                      if (shapes[i] != NameShape::kDescribed)
                                        lines[at++] = lines[i];
                                    slice_first[s] = first;
                                    kept[s] = at - first;
                                  });
  }
  std::size_t w = 0;
  for (std::size_t s = 0; s < slices; ++s) {
    const std::size_t first = slice_first[s];
    if (w != first)
      std::copy(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(first + kept[s]),
                lines.begin() + static_cast<std::ptrdiff_t>(w));
    w += kept[s];
  }
  lines.resize(w);
}

}  // namespace fileops
