// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test-only transcriptions of the merge rules exactly as they are stated,
// pass by pass, to check the fast implementations against.

#include <algorithm>
#include <string>
#include <vector>

#include "descriptions/entry.h"
#include "descriptions/tags.h"

namespace literal {

inline bool begins_with(const std::string& line, const std::string& start) {
  return line.size() >= start.size() && line.compare(0, start.size(), start) == 0;
}

// Byte order by character code; a text that is the start of another sorts first.
inline bool greater(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x != y) return x > y;
  }
  return a.size() > b.size();
}

// Phase 1 as stated, with FILES.BBS as the list file name and the trap lines given.
inline bool unlisted(const std::string& line, const std::vector<std::string>& traps) {
  if (line.empty()) return true;
  for (const std::string& t : traps)
    if (!t.empty() && t != "*** NOT USED ***" && begins_with(line, t)) return true;
  for (const char* own : {"FILES.BBS", "QORMGR.DAT", "QORMGR.EXE", "QORMGR.TAG", "QORMGR.TRP",
                          "QORMGRSU.EXE", "QORMGRTM.TMP", ".qormgr.ini"})
    if (begins_with(line, own)) return true;
  return false;
}

// Take the lines in order from the first; remove line i when another line j
// that is no comment line begins with it; after each removal start again.
inline void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags) {
  bool removed = true;
  while (removed) {
    removed = false;
    for (std::size_t i = 0; i < lines.size() && !removed; ++i) {
      if (lines[i].empty()) continue;
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j == i) continue;
        if (begins_with(lines[j], lines[i]) && descriptions::comment_tag(lines[j], tags) == 0) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
          removed = true;
          break;
        }
      }
    }
  }
}

inline std::string key(const std::string& line) {
  auto dot = line.find('.');
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  return line.size() <= p + 3 ? line : line.substr(0, p + 3);
}

inline void sort_by_name(std::vector<std::string>& lines) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      std::string a = key(lines[i]), b = key(lines[i + 1]);
      if (greater(a, b) || (a == b && greater(lines[i], lines[i + 1]))) {
        std::swap(lines[i], lines[i + 1]);
        exchanged = true;
      }
    }
  }
}

inline void sort_whole_lines(std::vector<std::string>& lines) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (greater(lines[i], lines[i + 1])) {
        std::swap(lines[i], lines[i + 1]);
        exchanged = true;
      }
    }
  }
}

// The same rules put plainly, for lists too long for the passes above.
// Duplicate removal: the entries (no empty lines, no comment lines) sorted by
// (text, position); an entry goes when the next different entry begins with
// it, and of identical ones the last stays.
inline std::vector<std::string> plainly_removed(const std::vector<std::string>& lines,
                                                const descriptions::TagList& tags) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && descriptions::comment_tag(lines[i], tags) == 0) entries.push_back(i);
  std::sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
    return lines[a] != lines[b] ? lines[a] < lines[b] : a < b;
  });
  std::vector<bool> keep(lines.size(), true);
  for (std::size_t i : entries) keep[i] = false;
  for (std::size_t k = 0, e; k < entries.size(); k = e) {
    for (e = k + 1; e < entries.size() && lines[entries[e]] == lines[entries[k]];) ++e;
    if (e == entries.size() || !begins_with(lines[entries[e]], lines[entries[k]]))
      keep[entries[e - 1]] = true;
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keep[i]) kept.push_back(lines[i]);
  return kept;
}

// The sort by name: a stable sort by key, then line.
inline std::vector<std::string> plainly_sorted(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    const std::string ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
  });
  return lines;
}

}  // namespace literal
