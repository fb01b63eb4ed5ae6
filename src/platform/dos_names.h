#pragma once
// The DOS view of a host directory: every host name shown as an upper-case
// 8.3 name, names without an 8.3 form under a numbered alias (LONGNA~1.TXT).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DosName {
  std::string base;  // 1 to 8 characters, upper case
  std::string ext;   // 0 to 3 characters, upper case

  std::string text() const { return ext.empty() ? base : base + "." + ext; }
  bool operator==(const DosName&) const = default;
};

// The 8.3 form of a host name, or nothing when it has none (too long, more than
// one dot, a leading dot, a character DOS does not allow in names).
std::optional<DosName> short_form(std::string_view host_name);

// A name as typed in a command ("readme.", "foo.zip"), parsed the way DOS
// parses it: the part before the first dot and the part after it, upper-cased.
DosName parse_typed_name(std::string_view typed);

struct DosEntry {
  std::string host_name;
  DosName dos;
  bool is_directory = false;
};

// Every entry of host_dir except "." and "..", in DOS name order. Aliases are
// numbered in host-name order, so the same directory always gives the same view.
std::vector<DosEntry> dos_view(const std::string& host_dir);

}  // namespace platform
