// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/dos_name_findings.h"

#include <algorithm>
#include <map>

#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"
#include "platform/dos_names.h"

namespace batch {

// Sorts the entries by host name, then makes one pass that reports device and long names and
// groups hosts under the DOS name short_form gives them. A second pass over the groups reports
// clashes, so these follow the other findings, in DOS name order. Hidden and empty names take no
// part in either pass.
std::vector<NameFinding> dos_name_findings(std::vector<platform::DosEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const platform::DosEntry& a, const platform::DosEntry& b) {
              return a.host_name < b.host_name;
            });
  std::vector<NameFinding> found;
  std::map<std::string, std::vector<std::string>> of_dos_name;
  for (const platform::DosEntry& e : entries) {
    if (e.host_name.empty() || platform::is_hidden(e.host_name)) continue;
    if (auto dos = platform::short_form(e.host_name)) {
      // Grouped before directories are skipped, so that a directory can still clash with a file.
      of_dos_name[dos->text()].push_back(e.host_name);
      if (e.is_directory) continue;
      const std::optional<platform::DosName> plain = fileops::plain_dos_name(e.host_name);
      // Without a plain DOS name to suggest, the message falls back on FILE.
      const std::string needed = plain ? plain->text() : std::string("FILE");
      // Tested before the ASCII check, so a name that fails both gets only the device finding.
      if (fileops::is_device_name(dos->base))
        found.push_back({"device", fileops::printable_host_name(e.host_name) + " (DOS opens " +
                                       dos->text() + " as a device; it needs another name)"});
      else if (!fileops::printable_ascii(e.host_name))
        found.push_back({"long", fileops::printable_host_name(e.host_name) + " (shown as " +
                                     e.dos.text() + ", which DOS programs cannot open; " +
                                     "an ASCII name such as " + needed + ")"});
    } else if (!e.is_directory) {
      found.push_back(
          {"long", fileops::printable_host_name(e.host_name) + " (shown as " + e.dos.text() + ")"});
    }
  }
  for (const auto& [dos, hosts] : of_dos_name) {
    // A group of one is no clash; README.TXT beside readme.txt makes two, listed in sorted order.
    if (hosts.size() < 2) continue;
    std::string all;
    for (const std::string& h : hosts)
      all += (all.empty() ? "" : ", ") + fileops::printable_host_name(h);
    found.push_back({"clash", dos + " (" + all + ")"});
  }
  return found;
}

}  // namespace batch
