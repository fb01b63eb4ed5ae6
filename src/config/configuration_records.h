// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.DAT as it is stored, record by record: what the setup program edits,
// so that every byte no field names stays as it was, and the one way the file
// is written.

#include <array>
#include <string>
#include <vector>

#include "config/configuration_schema.h"
#include "platform/record_file.h"

namespace config {

// Records 1 to 3, the area records in record order, and whatever bytes follow
// the last area record.
struct ConfigurationRecords {
  std::array<platform::Record, 3> head{};
  std::vector<platform::Record> areas;
  std::string tail;

  platform::Record& record(DatRecord r) { return head.at(static_cast<std::size_t>(r) - 1); }
  const platform::Record& record(DatRecord r) const {
    return head.at(static_cast<std::size_t>(r) - 1);
  }
};

// The file's records: as many area records as the area record count says
// (no more than the file holds whole, nor kMaxAreas), the rest as the tail. A
// record past the end of the file reads as zero bytes; `empty` tells whether
// the file held nothing at all (or was missing).
ConfigurationRecords read_configuration_records(const std::string& host_path, bool& empty);

// Writes the file safely (complete or not at all), with the program's banner
// as the banner copy and the number of area records as their count; every
// other byte as the records hold it.
void write_configuration(const std::string& host_path, ConfigurationRecords records);

}  // namespace config
