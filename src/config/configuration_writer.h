// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.DAT made from settings: a new board's, the demo board's, and the
// records that a setting or an area gives.

#include <string>
#include <vector>

#include "config/area_list.h"
#include "config/configuration.h"
#include "config/configuration_records.h"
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

// The settings a new board starts with.
Configuration standard_configuration();

// The records of these values, on records filled with spaces (at most
// kMaxAreas area records). The banner copy is left to the write.
ConfigurationRecords configuration_records(const Configuration& c,
                                           const std::vector<AreaRecord>& areas);
platform::Record area_record(const AreaRecord& a);

// Writes the file of these values (see write_configuration of the records).
void write_configuration(const std::string& host_path, const Configuration& c,
                         const std::vector<AreaRecord>& areas);

}  // namespace config
