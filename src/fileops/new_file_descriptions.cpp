// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/new_file_descriptions.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "fileops/diz_entry.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace fileops {

namespace {

// A listed name as DIR gives it: "README." for a name without extension.
std::string listed_form(const platform::DosName& n) {
  return n.base + "." + n.ext;
}

// Puts each line after the line at its index (indexes in rising order).
void insert_after(std::vector<std::string_view>& lines,
                  const std::vector<std::pair<std::size_t, std::string_view>>& more) {
  std::vector<std::string_view> out;
  out.reserve(lines.size() + more.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    for (; next < more.size() && more[next].first == i; ++next) out.push_back(more[next].second);
  }
  lines = std::move(out);
}

}  // namespace

std::string note_line(const NameDescription& d) {
  std::string reason = archives::note_text(d.outcome, d.kind);
  return reason.empty() ? reason : d.name + "  no description: " + reason;
}

std::vector<std::string_view> new_names(const std::vector<std::string_view>& captured,
                                        const std::vector<std::string_view>& gathered) {
  std::unordered_map<std::string_view, int> count;
  for (std::string_view n : captured) count.emplace(n, 0);
  for (std::string_view line : gathered)
    if (auto it = count.find(line); it != count.end()) ++it->second;
  std::vector<std::string_view> names;
  for (std::string_view n : captured)
    if (count[n] == 1) names.push_back(n);
  return names;
}

std::vector<NameDescription> describe_new_names(
    descriptions::LineStore& store, const std::vector<std::string_view>& names,
    const std::string& host_dir, const descriptions::TagList& tags, const archives::Limits& limits,
    config::DizLayout layout, const std::vector<std::pair<std::string, std::string>>& renamed) {
  std::vector<NameDescription> outcomes;
  if (names.empty()) return outcomes;
  const std::unordered_set<std::string_view> wanted(names.begin(), names.end());
  std::unordered_map<std::string, std::string> host_name;
  try {
    for (const platform::DosEntry& e : platform::dos_view(host_dir))
      if (!e.is_directory) host_name.emplace(listed_form(e.dos), e.host_name);
  } catch (const platform::DosError&) {
    // The directory could be listed a moment ago; without its view the new
    // names simply stay bare.
    return outcomes;
  }
  for (const auto& [name, host] : renamed) host_name.emplace(name, host);
  // However many new archives there are, the merge reads them for at most
  // the merge's time in all.
  const archives::ReadBudget budget(limits);
  // Continuation lines of the new entries, each after the line at its index.
  std::vector<std::pair<std::size_t, std::string_view>> more;
  for (std::size_t i = 0; i < store.lines.size(); ++i) {
    std::string_view& line = store.lines[i];
    if (!wanted.count(line)) continue;
    NameDescription d{std::string(line), archives::Outcome::NotAnArchive, {}};
    auto host = host_name.find(d.name);
    if (host != host_name.end()) {
      archives::Description found =
          archives::read_description(host_dir + "/" + host->second, limits, &budget);
      d.outcome = found.outcome;
      d.kind = found.kind;
      if (found.outcome == archives::Outcome::Described) {
        std::vector<std::string> entry = described_entry(d.name, tags.padding, found, layout);
        line = store.keep(entry[0]);
        for (std::size_t k = 1; k < entry.size(); ++k) more.emplace_back(i, store.keep(entry[k]));
      }
    }
    outcomes.push_back(std::move(d));
  }
  if (!more.empty()) insert_after(store.lines, more);
  return outcomes;
}

}  // namespace fileops
