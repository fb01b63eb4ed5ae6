#include "fileops/new_file_descriptions.h"

#include <unordered_map>
#include <unordered_set>

#include "editview/hand_entry.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace fileops {

namespace {

// A listed name as DIR gives it: "README." for a name without extension.
std::string listed_form(const platform::DosName& n) {
  return n.base + "." + n.ext;
}

}  // namespace

std::string note_line(const NameDescription& d) {
  std::string note = archives::note_text(d.outcome);
  return note.empty() ? note : d.name + "  " + note;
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
    const std::vector<std::pair<std::string, std::string>>& renamed) {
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
  for (std::string_view& line : store.lines) {
    if (!wanted.count(line)) continue;
    NameDescription d{std::string(line), archives::Outcome::NotAnArchive};
    auto host = host_name.find(d.name);
    if (host != host_name.end()) {
      archives::Description found =
          archives::read_description(host_dir + "/" + host->second, limits);
      d.outcome = found.outcome;
      if (found.outcome == archives::Outcome::Described)
        line = store.keep(editview::new_entry_line(d.name, tags.padding, found.text));
    }
    outcomes.push_back(std::move(d));
  }
  return outcomes;
}

}  // namespace fileops
