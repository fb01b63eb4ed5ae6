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

// The block rules. A line that begins with a space or a TAB continues the
// nearest line above it in its file that does not; a file's lines above its
// first entry are a block of their own; empty lines belong to no block.
using Block = std::vector<std::string>;

inline bool continues(const std::string& line) {
  return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

inline std::vector<Block> blocks_of_file(const std::vector<std::string>& file) {
  std::vector<Block> blocks;
  for (const std::string& line : file) {
    if (line.empty()) continue;
    if (continues(line) && !blocks.empty())
      blocks.back().push_back(line);
    else
      blocks.push_back({line});
  }
  return blocks;
}

inline std::string joined(const Block& b) {
  std::string text;
  for (std::size_t k = 0; k < b.size(); ++k) text += (k ? "\r\n" : "") + b[k];
  return text;
}

inline bool holds_comment_line(const std::vector<std::string>& lines,
                               const descriptions::TagList& tags) {
  for (const std::string& line : lines)
    for (const std::string& tag : tags.slots)
      if (tag != "*** NOT USED ***" && !tag.empty() && begins_with(line, tag)) return true;
  return false;
}

inline std::vector<std::string> flattened(const std::vector<Block>& blocks) {
  std::vector<std::string> lines;
  for (const Block& b : blocks) lines.insert(lines.end(), b.begin(), b.end());
  return lines;
}

// A directory merge on blocks: the names (each a block) and the file's
// blocks by the placement, the file's leading block first; removal (a
// removed line takes its continuation lines along); duplicates on the
// blocks' joined texts, pass by pass with `passes`, else put plainly; in an
// "A" area without comment lines the stable sort by the key and then the
// first line.
inline std::vector<std::string> merged_blocks(const std::vector<std::string>& names,
                                              const std::vector<std::string>& file, char placement,
                                              const std::vector<std::string>& traps,
                                              const descriptions::TagList& tags, bool passes) {
  std::vector<Block> from_file = blocks_of_file(file);
  std::vector<Block> blocks;
  std::size_t rest = 0;
  if (placement != 'E' && !from_file.empty() && continues(from_file[0][0]))
    blocks.push_back(from_file[rest++]);
  if (placement == 'E') blocks.insert(blocks.end(), from_file.begin(), from_file.end());
  for (const std::string& n : names) blocks.push_back({n});
  if (placement != 'E') blocks.insert(blocks.end(), from_file.begin() + rest, from_file.end());

  std::vector<Block> listed;
  for (const Block& b : blocks) {
    if (unlisted(b[0], traps)) continue;
    Block kept{b[0]};
    for (std::size_t k = 1; k < b.size(); ++k)
      if (!unlisted(b[k], traps)) kept.push_back(b[k]);
    listed.push_back(kept);
  }
  if (passes) {
    bool removed = true;
    while (removed) {
      removed = false;
      for (std::size_t i = 0; i < listed.size() && !removed; ++i) {
        const std::string text = joined(listed[i]);
        for (std::size_t j = 0; j < listed.size() && !removed; ++j)
          if (j != i && begins_with(joined(listed[j]), text) &&
              descriptions::comment_tag(listed[j][0], tags) == 0) {
            listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
          }
      }
    }
  } else {
    std::vector<std::string> texts;
    for (const Block& b : listed) texts.push_back(joined(b));
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (descriptions::comment_tag(texts[i], tags) == 0) entries.push_back(i);
    std::sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
      return texts[a] != texts[b] ? texts[a] < texts[b] : a < b;
    });
    std::vector<bool> keep(texts.size(), true);
    for (std::size_t i : entries) keep[i] = false;
    for (std::size_t k = 0, e; k < entries.size(); k = e) {
      for (e = k + 1; e < entries.size() && texts[entries[e]] == texts[entries[k]];) ++e;
      if (e == entries.size() || !begins_with(texts[entries[e]], texts[entries[k]]))
        keep[entries[e - 1]] = true;
    }
    std::vector<Block> kept;
    for (std::size_t i = 0; i < listed.size(); ++i)
      if (keep[i]) kept.push_back(listed[i]);
    listed = kept;
  }
  if (placement == 'A' && !holds_comment_line(flattened(listed), tags)) {
    auto after = [](const Block& a, const Block& b) {
      const std::string ka = key(a[0]), kb = key(b[0]);
      return greater(ka, kb) || (ka == kb && greater(a[0], b[0]));
    };
    if (passes) {
      bool exchanged = true;
      while (exchanged) {
        exchanged = false;
        for (std::size_t i = 0; i + 1 < listed.size(); ++i)
          if (after(listed[i], listed[i + 1]))
            std::swap(listed[i], listed[i + 1]), exchanged = true;
      }
    } else {
      std::stable_sort(listed.begin(), listed.end(),
                       [&](const Block& a, const Block& b) { return after(b, a); });
    }
  }
  return flattened(listed);
}

}  // namespace literal
