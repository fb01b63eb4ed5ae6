// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing QORMGR.DAT, as the setup program does: every field space-filled in
// its record, numbers as 4-byte integers, least significant byte first.

#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/configuration.h"
#include "platform/record_file.h"

namespace config {

// A stored area record: the six fields as the setup program writes them, or
// an unassigned record ("*" in byte 1) when `unassigned` is set.
struct AreaRecord {
  std::string files_directory;
  std::string list_directory;
  std::string list_file_name;
  std::string name;
  char all_files = 'N';
  char placement = 'A';
  bool unassigned = false;
};

void put_text(platform::Record& record, int first_byte, int width, const std::string& text);

platform::Record program_settings_record(const Configuration& c);
platform::Record operator_record(const Configuration& c);
// Changes only the fields the manager reads; other bytes of `existing` stay.
platform::Record working_settings_record(const Configuration& c, platform::Record existing);
platform::Record area_record(const AreaRecord& a);

// Writes records 1 to 3 + the number of areas; the area record count is theirs.
void write_configuration(const std::string& host_path, Configuration c,
                         const std::vector<AreaRecord>& areas);

}  // namespace config
