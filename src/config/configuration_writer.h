// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing QORMGR.DAT, for the setup program and the demo board: the records
// the settings give, and the one way the file is written.

#include <array>
#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/configuration.h"
#include "config/configuration_schema.h"
#include "platform/record_file.h"

namespace config {

// A stored area record: the six fields as the setup program writes them, or
// an unassigned record ("*" in byte 1) when `unassigned` is set.
struct AreaRecord {
  std::string files_directory;
  std::string list_directory;
  std::string list_file_name;
  std::string name;
  bool in_all_files_list = false;
  char placement = 'A';
  bool unassigned = false;
};

// QORMGR.DAT as it is stored: records 1 to 3, the area records in record
// order, and whatever bytes follow the last area record.
struct ConfigurationRecords {
  std::array<platform::Record, 3> head{};
  std::vector<platform::Record> areas;
  std::string tail;

  platform::Record& record(DatRecord r) { return head.at(static_cast<std::size_t>(r) - 1); }
  const platform::Record& record(DatRecord r) const {
    return head.at(static_cast<std::size_t>(r) - 1);
  }
};

// The settings a new board starts with.
Configuration standard_configuration();

// The records of these values, on records filled with spaces (at most
// kMaxAreas area records). The banner copy is left to the write.
ConfigurationRecords configuration_records(const Configuration& c,
                                           const std::vector<AreaRecord>& areas);
platform::Record area_record(const AreaRecord& a);

// Writes the file safely (complete or not at all), with the program's banner
// as the banner copy and the number of area records as their count; every
// other byte as the records hold it.
void write_configuration(const std::string& host_path, ConfigurationRecords records);
void write_configuration(const std::string& host_path, const Configuration& c,
                         const std::vector<AreaRecord>& areas);

}  // namespace config
