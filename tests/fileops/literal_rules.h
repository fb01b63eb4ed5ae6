// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test-only transcriptions of the merge rules exactly as they are stated,
// pass by pass: far too slow for long lists, so the plain statement in
// fileops/merge_reference.h stands in for them there, and they check it.

#include <functional>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/entry.h"
#include "descriptions/tags.h"
#include "fileops/merge_reference.h"

namespace literal {

using fileops::reference::begins_with;
using fileops::reference::Block;
using fileops::reference::greater;
using fileops::reference::key;

// Whether text i, a name alone, goes for text j: j is an entry that names
// the same DOS name, or another name alone of it that stays before i does
// (one of the file's before a listed one, of the same kind the later one).
// A text whose first line continues an entry (by the rule; without one, by
// its indent) names no file and is no name alone.
inline bool names_nothing(const std::string& text, const descriptions::EntryRule* rule) {
  if (!rule) return !text.empty() && (text.front() == ' ' || text.front() == '\t');
  return descriptions::continues_entry(text, *rule);
}

inline bool is_alone(const std::string& text, bool one_line, const descriptions::TagList& tags,
                     const descriptions::EntryRule* rule) {
  return one_line && descriptions::is_name_alone(text) &&
         descriptions::comment_tag(text, tags) == 0 && !names_nothing(text, rule);
}

inline bool name_goes_for(const std::vector<std::string>& texts, const std::vector<bool>& one_line,
                          const std::vector<bool>& listed, std::size_t i, std::size_t j,
                          const descriptions::TagList& tags, const descriptions::EntryRule* rule) {
  if (texts[j].empty() || descriptions::comment_tag(texts[j], tags) != 0) return false;
  const std::string name = descriptions::dos_name_key(texts[i]);
  if (!is_alone(texts[j], one_line[j], tags, rule)) {
    const std::string_view named = descriptions::entry_name(texts[j]);
    return !names_nothing(texts[j], rule) && !named.empty() &&
           descriptions::dos_name_key(named) == name;
  }
  if (descriptions::dos_name_key(texts[j]) != name) return false;
  return (listed[i] && !listed[j]) || (listed[i] == listed[j] && i < j);
}

// Take the texts in order from the first; remove text i when another text j
// that is no comment line begins with it, or, when i is a name alone, when
// name_goes_for says so, or its name has an entry elsewhere (in
// `named_elsewhere`); after each removal start again. `one_line` and
// `listed` go along with the texts.
template <class Text>
void remove_described(std::vector<Text>& items,
                      const std::function<std::string(const Text&)>& text_of,
                      std::vector<bool>& one_line, std::vector<bool>& listed,
                      const descriptions::TagList& tags,
                      const descriptions::EntryRule* rule = nullptr,
                      const std::vector<std::string>& named_elsewhere = {}) {
  bool removed = true;
  while (removed) {
    removed = false;
    std::vector<std::string> texts;
    for (const Text& t : items) texts.push_back(text_of(t));
    for (std::size_t i = 0; i < texts.size() && !removed; ++i) {
      if (texts[i].empty()) continue;
      const bool alone = is_alone(texts[i], one_line[i], tags, rule);
      bool elsewhere = false;
      if (alone)
        for (const std::string& n : named_elsewhere)
          elsewhere =
              elsewhere || descriptions::dos_name_key(n) == descriptions::dos_name_key(texts[i]);
      if (elsewhere) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        one_line.erase(one_line.begin() + static_cast<std::ptrdiff_t>(i));
        listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
      for (std::size_t j = 0; j < texts.size() && !removed; ++j) {
        if (j == i) continue;
        const bool goes = alone ? name_goes_for(texts, one_line, listed, i, j, tags, rule)
                                : begins_with(texts[j], texts[i]) &&
                                      descriptions::comment_tag(texts[j], tags) == 0;
        if (goes) {
          items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
          one_line.erase(one_line.begin() + static_cast<std::ptrdiff_t>(i));
          listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
          removed = true;
        }
      }
    }
  }
}

// The lines of a descriptions file, none of them listed names.
inline void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags) {
  std::vector<bool> one_line(lines.size(), true), listed(lines.size(), false);
  remove_described<std::string>(
      lines, [](const std::string& l) { return l; }, one_line, listed, tags);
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

// A directory merge on blocks (see fileops::reference::merged_blocks), its
// duplicates and its sort pass by pass with `passes`, else put plainly.
inline std::vector<std::string> merged_blocks(const std::vector<std::string>& names,
                                              const std::vector<std::string>& file, char letter,
                                              const std::vector<std::string>& traps,
                                              const descriptions::TagList& tags, bool passes) {
  namespace reference = fileops::reference;
  const config::Placement placement = config::placement_of(letter);
  if (!passes) return reference::merged_blocks(names, file, placement, traps, tags);
  const descriptions::EntryRule rule = reference::rule_of(names, tags);
  std::vector<bool> from_names;
  bool leading_first = false;
  std::vector<Block> listed =
      reference::listed_blocks(names, file, placement, traps, rule, &from_names, &leading_first);
  // The leading block goes only by the prefix rule; it is marked by the
  // text of its first line.
  std::vector<std::string> named_in_leading;
  std::string leading_text;
  if (leading_first) {
    leading_text = reference::joined(listed[0]);
    for (const std::string& line : listed[0])
      if (std::string_view n = descriptions::column_two_name(line, rule); !n.empty())
        named_in_leading.emplace_back(n);
  }
  std::vector<bool> one_line;
  for (const Block& b : listed) one_line.push_back(b.size() == 1);
  remove_described<Block>(listed, reference::joined, one_line, from_names, tags, &rule,
                          named_in_leading);
  leading_first = leading_first && !listed.empty() && reference::joined(listed[0]) == leading_text;
  if (reference::sorted_by_name(placement, listed, tags)) {
    auto after = [](const Block& a, const Block& b) {
      const std::string ka = key(a[0]), kb = key(b[0]);
      return greater(ka, kb) || (ka == kb && greater(a[0], b[0]));
    };
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (std::size_t i = leading_first ? 1 : 0; i + 1 < listed.size(); ++i)
        if (after(listed[i], listed[i + 1])) std::swap(listed[i], listed[i + 1]), exchanged = true;
    }
  }
  return reference::flattened(listed);
}

}  // namespace literal
