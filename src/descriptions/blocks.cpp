// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/blocks.h"

#include <array>
#include <cstdint>
#include <utility>

#include "descriptions/dos_name_key.h"
#include "platform/dos_names.h"

namespace descriptions {

namespace {

// What each byte is to the first word of a line: one a DOS name may hold
// (in any case), its dot, the word's end (a blank or a line end), or none.
enum : std::uint8_t { kNone, kInName, kDot, kWordEnd };
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (int c = 'a'; c <= 'z'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  for (char c : std::string_view("!#$%&'()-@^_`{}~"))
    kinds[static_cast<unsigned char>(c)] = kInName;
  for (int c = 0x80; c < 0x100; ++c) kinds[static_cast<std::size_t>(c)] = kInName;
  kinds['.'] = kDot;
  for (char c : std::string_view(" \t\r\n")) kinds[static_cast<unsigned char>(c)] = kWordEnd;
  return kinds;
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

std::vector<std::string> names_in_directory(const std::string& host_dir) {
  std::vector<std::string> names;
  if (host_dir.empty()) return names;
  // Subdirectories too: DIR lists them, and a merge lists them as names.
  platform::visit_dos_view(host_dir, [&](const platform::DosEntry& e) {
    names.push_back(e.dos.text());
    names.push_back(e.host_name);
  });
  return names;
}

namespace {

// Whether the first word, up to a blank or a line end, is shaped as a DOS
// name with its dot:
// a name before the dot, and only what a DOS name may hold.
bool has_dos_name_shape(std::string_view line) {
  bool dot = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    switch (kByteKinds[static_cast<unsigned char>(line[k])]) {
      case kInName:
        continue;
      case kDot:
        if (k == 0) return false;
        dot = true;
        continue;
      case kWordEnd:
        return dot;
      default:
        return false;
    }
  }
  return dot;
}

}  // namespace

LineShape shape_of_line(std::string_view line, const EntryRule& rule) {
  if (line.empty()) return LineShape::kBegins;
  if (line.front() == ' ' || line.front() == '\t') return LineShape::kContinues;
  if (has_dos_name_shape(line) || rule.comments.begins(line)) return LineShape::kBegins;
  return LineShape::kAskFiles;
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
