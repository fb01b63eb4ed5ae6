// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/blocks.h"

#include <array>
#include <utility>

#include "descriptions/dos_name_key.h"
#include "platform/dos_names.h"

namespace descriptions {

namespace {

// The bytes a DOS name may hold besides its dot, in any case.
constexpr std::array<bool, 256> kInDosName = [] {
  std::array<bool, 256> in{};
  for (int c = 'A'; c <= 'Z'; ++c) in[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) in[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) in[static_cast<std::size_t>(c)] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) in[static_cast<unsigned char>(c)] = true;
  for (int c = 0x80; c < 0x100; ++c) in[static_cast<std::size_t>(c)] = true;
  return in;
}();

}  // namespace

void AreaFiles::add(std::string_view name) {
  if (!name.empty()) keys_.insert(dos_name_key(name));
}

bool AreaFiles::holds(std::string_view name) const {
  if (gather_) {
    const Gatherer gather = std::exchange(gather_, Gatherer());
    for (const std::string& n : gather())
      if (!n.empty()) keys_.insert(dos_name_key(n));
  }
  return !name.empty() && !keys_.empty() && keys_.count(dos_name_key(name)) > 0;
}

EntryRule entry_rule_in(const std::string& files_host_dir, const TagList& tags) {
  EntryRule rule;
  rule.comments = comment_tags(tags);
  if (files_host_dir.empty()) return rule;
  rule.files = AreaFiles([files_host_dir] {
    std::vector<std::string> names;
    // Subdirectories too: DIR lists them, and a merge lists them as names.
    platform::visit_dos_view(files_host_dir, [&](const platform::DosEntry& e) {
      names.push_back(e.dos.text());
      names.push_back(e.host_name);
    });
    return names;
  });
  return rule;
}

bool has_dos_name_shape(std::string_view line) {
  bool dot = false;
  std::size_t k = 0;
  for (; k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r' && line[k] != '\n';
       ++k) {
    if (line[k] == '.') {
      if (k == 0) return false;
      dot = true;
    } else if (!kInDosName[static_cast<unsigned char>(line[k])]) {
      return false;
    }
  }
  return dot;
}

bool is_loose_line(std::string_view line, const EntryRule& rule) {
  if (has_dos_name_shape(line) || rule.comments.begins(line)) return false;
  return !rule.files.holds(entry_name(line));
}

std::string_view column_two_name(std::string_view line, const EntryRule& rule) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at == 0 || at == line.size()) return {};
  const std::string_view name = entry_name(line.substr(at));
  return rule.files.holds(name) ? name : std::string_view();
}

}  // namespace descriptions
