#include "fileops/merge_rules.h"

#include <algorithm>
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

// An entry of the duplicate removal: a line's position and size and its
// first sixteen bytes (taken while the lines are read in order, so that
// sorting and comparing seldom need the line itself). `head` is the eight
// bytes that the sort is at; once sorted, bytes 0 to 7 again.
struct Entry {
  std::uint64_t head;
  std::uint64_t second;  // bytes 8 to 15
  std::uint32_t size;
  std::uint32_t position;
};

class DuplicateSort {
 public:
  explicit DuplicateSort(const Lines& lines) : lines_(lines) {}

  // Sorts entries whose bytes before `offset` are equal by text, then
  // position. Entries equal in their head go on to the next eight bytes while
  // they are many and have bytes left; the rest are compared whole.
  void sort(Entry* first, Entry* last, std::size_t offset) const {
    sort_by_head(first, last);
    for (Entry* run = first; run != last;) {
      Entry* end = run + 1;
      bool longer = run->size > offset + 8;
      for (; end != last && end->head == run->head; ++end)
        longer = longer || end->size > offset + 8;
      if (end - run < 2) {
        // alone in its run
      } else if (!longer) {
        // Equal up to their ends but for zero bytes there: the shorter is a
        // leading part of the longer.
        std::sort(run, end, [](const Entry& a, const Entry& b) {
          return a.size != b.size ? a.size < b.size : a.position < b.position;
        });
      } else if (end - run > 256 && offset < 256) {
        for (Entry* e = run; e != end; ++e) e->head = head_at(*e, offset + 8);
        sort(run, end, offset + 8);
        for (Entry* e = run; e != end; ++e) e->head = head_at(*e, offset);
      } else {
        std::sort(run, end, [&](const Entry& a, const Entry& b) {
          if (offset == 0 && a.second != b.second) return a.second < b.second;
          if (text(a) != text(b)) return text(a) < text(b);
          return a.position < b.position;
        });
      }
      run = end;
    }
  }

  // Whether b begins with a (both sorted, their heads bytes 0 to 7).
  bool begins_with(const Entry& b, const Entry& a) const {
    if (b.size < a.size) return false;
    if (a.size <= 8) return (b.head & mask(a.size)) == a.head;
    if (b.head != a.head) return false;
    if (a.size <= 16) return (b.second & mask(a.size - 8)) == a.second;
    return b.second == a.second && std::memcmp(data(b) + 16, data(a) + 16, a.size - 16) == 0;
  }

  bool same_text(const Entry& a, const Entry& b) const {
    return a.size == b.size && begins_with(a, b);
  }

 private:
  // The high n bytes of a head.
  static std::uint64_t mask(std::size_t n) {
    return n == 0 ? 0 : n >= 8 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (8 * (8 - n));
  }
  const char* data(const Entry& e) const { return lines_[e.position].data(); }
  std::string_view text(const Entry& e) const { return lines_[e.position]; }
  std::uint64_t head_at(const Entry& e, std::size_t offset) const {
    if (offset == 8) return e.second;
    return head_of(text(e), offset);
  }

  const Lines& lines_;
};

}  // namespace

void remove_unlisted(Lines& lines, const config::TrapLines& traps,
                     const std::string& list_file_name) {
  descriptions::LineStarts starts;
  for (const std::string& t : traps)
    if (t != config::kNotUsed) starts.add(t);
  starts.add(list_file_name);
  for (const std::string& own : kOwnFiles) starts.add(own);
  std::erase_if(lines, [&](std::string_view line) { return line.empty() || starts.begins(line); });
}

void remove_described(Lines& lines, const descriptions::TagList& tags) {
  // Entries (no comment lines, no empty lines) sorted by text, then position.
  // Every line that begins with s sorts right after the copies of s, so s is
  // a strict prefix of another entry exactly when the next different entry
  // begins with it; of identical entries the last position stays.
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  std::vector<Entry> entries;
  entries.reserve(lines.size());
  std::vector<char> keep(lines.size(), 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || comments.begins(line)) continue;
    entries.push_back(Entry{head_of(line), head_of(line, 8),
                            static_cast<std::uint32_t>(line.size()),
                            static_cast<std::uint32_t>(i)});
    keep[i] = 0;
  }
  const DuplicateSort order(lines);
  order.sort(entries.data(), entries.data() + entries.size(), 0);
  for (std::size_t k = 0, e; k < entries.size(); k = e) {
    e = k + 1;
    while (e < entries.size() && order.same_text(entries[e], entries[k])) ++e;
    bool extended = e < entries.size() && order.begins_with(entries[e], entries[k]);
    if (!extended) keep[entries[e - 1].position] = 1;
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) lines[w++] = lines[i];
  lines.resize(w);
}

void drop_trailing_continuations(Lines& lines) {
  while (!lines.empty() && (lines.back().empty() || lines.back().front() == ' ')) lines.pop_back();
}

void clean(Lines& lines, const config::TrapLines& traps, const std::string& list_file_name,
           const descriptions::TagList& tags) {
  remove_unlisted(lines, traps, list_file_name);
  remove_described(lines, tags);
  drop_trailing_continuations(lines);
}

std::string_view name_key(std::string_view line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string_view::npos ? 0 : dot + 1;
  return line.substr(0, std::min(line.size(), p + 3));
}

void sort_by_name(Lines& lines) {
  // Lines whose keys and texts are both equal are identical, so any order
  // of them is the stable one.
  struct Key {
    std::uint64_t head;  // of the key
    std::uint32_t size;  // of the key
    std::uint32_t position;
  };
  std::vector<Key> keys;
  keys.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view key = name_key(lines[i]);
    keys.push_back(
        Key{head_of(key), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(i)});
  }
  sort_by_head(keys.data(), keys.data() + keys.size());
  // Keys equal in their first eight bytes are compared whole, then by line.
  auto by_key_then_line = [&lines](const Key& a, const Key& b) {
    const std::string_view la = lines[a.position];
    const std::string_view lb = lines[b.position];
    std::string_view ka(la.data(), a.size), kb(lb.data(), b.size);
    if (ka != kb) return ka < kb;
    return la < lb;
  };
  for (auto run = keys.begin(); run != keys.end();) {
    auto end = std::find_if(run, keys.end(), [&](const Key& k) { return k.head != run->head; });
    if (end - run > 1) std::sort(run, end, by_key_then_line);
    run = end;
  }
  // The lines are put in their places along the cycles of the permutation,
  // with no second list; a place is marked done by pointing it at itself.
  for (std::size_t start = 0; start < keys.size(); ++start) {
    if (keys[start].position == start) continue;
    const std::string_view held = lines[start];
    std::size_t at = start;
    for (;;) {
      std::size_t from = keys[at].position;
      keys[at].position = static_cast<std::uint32_t>(at);
      if (from == start) break;
      lines[at] = lines[from];
      at = from;
    }
    lines[at] = held;
  }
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
