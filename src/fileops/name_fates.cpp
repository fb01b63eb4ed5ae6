// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/name_fates.h"

#include <string>
#include <unordered_map>

#include "descriptions/dos_name_key.h"
#include "descriptions/line_starts.h"

namespace fileops {

namespace {

// The names alone of one DOS name: whether an entry describes it, and which
// of them stays otherwise.
struct NameGroup {
  bool described = false;
  std::size_t keeper = 0;
  bool keeper_listed = true;
};

}  // namespace

std::vector<NameFate> name_fates(const Lines& texts, const descriptions::TagList& tags,
                                 const ListedNames* listed, const std::vector<bool>& alone) {
  std::vector<NameFate> fates(texts.size(), NameFate::NotAName);
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  std::unordered_map<std::string, NameGroup> groups;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    if (!descriptions::is_name_alone(text) || (!alone.empty() && !alone[i]) ||
        comments.begins(text))
      continue;
    const bool is_listed = listed && listed->count(text.data()) != 0;
    auto [it, first] = groups.try_emplace(descriptions::dos_name_key(text));
    NameGroup& g = it->second;
    // One of the file's before a listed one; of the same kind, the last.
    if (first || !is_listed || g.keeper_listed) {
      g.keeper = i;
      g.keeper_listed = is_listed;
    }
    fates[i] = NameFate::Goes;
  }
  if (groups.empty()) return fates;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    if (fates[i] != NameFate::NotAName || text.empty() || comments.begins(text)) continue;
    auto it = groups.find(descriptions::dos_name_key(descriptions::entry_name(text)));
    if (it != groups.end()) it->second.described = true;
  }
  for (const auto& [key, g] : groups)
    if (!g.described) fates[g.keeper] = NameFate::Stays;
  return fates;
}

}  // namespace fileops
