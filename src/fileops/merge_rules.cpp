#include "fileops/merge_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "descriptions/line_starts.h"

namespace fileops {

const std::vector<std::string> kOwnFiles = {"QORMGR.DAT", "QORMGR.EXE",   "QORMGR.TAG",
                                            "QORMGR.TRP", "QORMGRSU.EXE", "QORMGRTM.TMP"};

namespace {

// The first eight bytes of s, big-endian, zero-padded: ordering by it agrees
// with byte order whenever it differs, so a sort needs the strings only on ties.
// (string_view compares bytes as unsigned char, as the head does.)
std::uint64_t head_of(std::string_view s) {
  unsigned char b[8] = {};
  std::memcpy(b, s.data(), std::min<std::size_t>(8, s.size()));
  std::uint64_t v = 0;
  for (unsigned char c : b) v = v << 8 | c;
  return v;
}

}  // namespace

void remove_unlisted(std::vector<std::string>& lines, const config::TrapLines& traps,
                     const std::string& list_file_name) {
  descriptions::LineStarts starts;
  for (const std::string& t : traps)
    if (t != config::kNotUsed) starts.add(t);
  starts.add(list_file_name);
  for (const std::string& own : kOwnFiles) starts.add(own);
  std::erase_if(lines,
                [&](const std::string& line) { return line.empty() || starts.begins(line); });
}

void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags) {
  // Entries (no comment lines, no empty lines) sorted by text, then position.
  // Every line that begins with s sorts right after the copies of s, so s is
  // a strict prefix of another entry exactly when the next different entry
  // begins with it; of identical entries the last position stays.
  struct Entry {
    std::uint64_t head;
    const char* data;
    std::uint32_t size;
    std::uint32_t position;
    std::string_view text() const { return {data, size}; }
  };
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  std::vector<Entry> entries;
  entries.reserve(lines.size());
  std::vector<char> keep(lines.size(), 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || comments.begins(line)) continue;
    entries.push_back(Entry{head_of(line), line.data(), static_cast<std::uint32_t>(line.size()),
                            static_cast<std::uint32_t>(i)});
    keep[i] = 0;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.text() != b.text()) return a.text() < b.text();
    return a.position < b.position;
  });
  for (std::size_t k = 0, e; k < entries.size(); k = e) {
    std::string_view text = entries[k].text();
    e = k + 1;
    while (e < entries.size() && entries[e].head == entries[k].head && entries[e].text() == text)
      ++e;
    bool extended = e < entries.size() && entries[e].text().starts_with(text);
    if (!extended) keep[entries[e - 1].position] = 1;
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!keep[i]) continue;
    if (w != i) lines[w] = std::move(lines[i]);
    ++w;
  }
  lines.resize(w);
}

void drop_trailing_continuations(std::vector<std::string>& lines) {
  while (!lines.empty() && (lines.back().empty() || lines.back().front() == ' ')) lines.pop_back();
}

void clean(std::vector<std::string>& lines, const config::TrapLines& traps,
           const std::string& list_file_name, const descriptions::TagList& tags) {
  remove_unlisted(lines, traps, list_file_name);
  remove_described(lines, tags);
  drop_trailing_continuations(lines);
}

std::string_view name_key(const std::string& line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  return std::string_view(line).substr(0, std::min(line.size(), p + 3));
}

void sort_by_name(std::vector<std::string>& lines) {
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
  std::sort(keys.begin(), keys.end(), [&lines](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::string& la = lines[a.position];
    const std::string& lb = lines[b.position];
    std::string_view ka(la.data(), a.size), kb(lb.data(), b.size);
    if (ka != kb) return ka < kb;
    return la < lb;
  });
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (const Key& k : keys) sorted.push_back(std::move(lines[k.position]));
  lines = std::move(sorted);
}

void sort_whole_lines(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end());
}

bool holds_comment_line(const std::vector<std::string>& lines, const descriptions::TagList& tags,
                        bool every_slot) {
  descriptions::LineStarts in_use;
  for (const std::string& slot : tags.slots)
    if (every_slot || slot != config::kNotUsed) in_use.add(slot);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return in_use.begins(line); });
}

}  // namespace fileops
