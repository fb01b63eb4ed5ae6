// Any bytes as the lines of a merge: the duplicate removal and the sort by
// name must give what the rules give put plainly (a comparison sort of text
// and position, then one pass; a stable sort by name key, then line), and on
// short lists what the literal rules give.
//
// The first byte picks the comment tags and whether every line gets a common
// start, taken from the second byte on: many lines behind one start make the
// sort go on to the bytes after it, level by level.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/merge_rules.h"
#include "tests/fileops/literal_rules.h"

namespace {

descriptions::TagList tags_of(std::vector<std::string> slots) {
  descriptions::TagList t;
  for (std::size_t i = 0; i < t.slots.size(); ++i)
    t.slots[i] = i < slots.size() ? slots[i] : "*** NOT USED ***";
  return t;
}

// An empty slot is no tag; the slots not used are tags like any other.
bool comment_line(const std::string& line, const descriptions::TagList& tags) {
  for (const std::string& slot : tags.slots)
    if (!slot.empty() && line.starts_with(slot)) return true;
  return false;
}

std::vector<std::string> plainly_removed(const std::vector<std::string>& lines,
                                         const descriptions::TagList& tags) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && !comment_line(lines[i], tags)) entries.push_back(i);
  std::sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
    return lines[a] != lines[b] ? lines[a] < lines[b] : a < b;
  });
  std::vector<bool> keep(lines.size(), true);
  for (std::size_t i : entries) keep[i] = false;
  for (std::size_t k = 0, e; k < entries.size(); k = e) {
    for (e = k + 1; e < entries.size() && lines[entries[e]] == lines[entries[k]];) ++e;
    if (e == entries.size() || !lines[entries[e]].starts_with(lines[entries[k]]))
      keep[entries[e - 1]] = true;
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) kept.push_back(lines[i]);
  return kept;
}

std::vector<std::string> plainly_sorted(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    const std::string_view ka = fileops::name_key(a), kb = fileops::name_key(b);
    return ka != kb ? ka < kb : a < b;
  });
  return lines;
}

std::vector<std::string> strings(const fileops::Lines& views) {
  return {views.begin(), views.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const descriptions::TagList tag_sets[] = {tags_of({"---"}), tags_of({"-", "A"}),
                                                   tags_of({}), tags_of({"", " "})};
  const descriptions::TagList& tags = tag_sets[choice % 4];

  std::vector<std::string> lines;
  std::string start;
  std::size_t from = 0;
  if (choice & 4) {
    // The common start runs to the first line end; the lines follow it.
    from = std::min(bytes.find('\n'), bytes.size());
    start = bytes.substr(0, from);
    if (from < bytes.size()) ++from;
  }
  while (from < bytes.size() && lines.size() < 4000) {
    std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    lines.push_back(start + bytes.substr(from, end - from));
    from = end + 1;
  }

  fileops::Lines views(lines.begin(), lines.end());
  fileops::TextRanks ranks;
  fileops::remove_described(views, tags, &ranks);
  const std::vector<std::string> removed = strings(views);
  if (removed != plainly_removed(lines, tags)) std::abort();
  if (lines.size() <= 24) {
    std::vector<std::string> slow = lines;
    literal::remove_described(slow, tags);
    if (removed != slow) std::abort();
  }
  if (ranks.size() != views.size()) std::abort();
  fileops::sort_by_name(views, &ranks);
  if (strings(views) != plainly_sorted(removed)) std::abort();

  fileops::Lines all(lines.begin(), lines.end());
  fileops::sort_by_name(all);
  const std::vector<std::string> sorted = strings(all);
  if (sorted != plainly_sorted(lines)) std::abort();
  if (lines.size() <= 24) {
    std::vector<std::string> slow = lines;
    literal::sort_by_name(slow);
    if (sorted != slow) std::abort();
  }
  return 0;
}
