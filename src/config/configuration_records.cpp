// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration_records.h"

#include <algorithm>

#include "config/configuration.h"
#include "platform/file_io.h"
#include "platform/text_file.h"
#include "version.h"

namespace config {

// Takes the configuration file apart into three head records, its area records and a tail of
// leftover bytes, and writes them back in that same order. Bytes without a named field thus pass
// through an edit untouched. Only the banner copy and the area count are set anew on writing.
ConfigurationRecords read_configuration_records(const std::string& host_path, bool& empty) {
  ConfigurationRecords records;
  std::string bytes = platform::read_whole_file(host_path);
  empty = bytes.empty();
  if (empty) return records;
  auto record_at = [&](std::size_t n) {  // a record past the end reads as zero bytes
    platform::Record r{};
    std::size_t from = (n - 1) * platform::kRecordSize;
    for (std::size_t i = 0; i < r.size() && from + i < bytes.size(); ++i)
      r[i] = static_cast<std::uint8_t>(bytes[from + i]);
    return r;
  };
  constexpr std::size_t kFirstArea = static_cast<std::size_t>(DatRecord::Area);
  for (std::size_t n = 1; n < kFirstArea; ++n) records.head[n - 1] = record_at(n);
  std::size_t whole_records = bytes.size() / platform::kRecordSize;
  // A file of 1000 bytes holds 7 whole records, so 4 of them are areas. If the count field says
  // 10, 4 are taken, 896 bytes are used and the last 104 become the tail.
  int stored = whole_records >= kFirstArea ? static_cast<int>(whole_records - kFirstArea + 1) : 0;
  int count =
      std::clamp(integer_at(records.record(DatRecord::WorkingSettings), dat::kAreaRecordCount), 0,
                 std::min(stored, kMaxAreas));
  for (int k = 0; k < count; ++k)
    records.areas.push_back(record_at(kFirstArea + static_cast<std::size_t>(k)));
  std::size_t used = (kFirstArea - 1 + static_cast<std::size_t>(count)) * platform::kRecordSize;
  // The test is needed because substr throws when its start lies past the end, as it would for a
  // file shorter than the three head records.
  if (bytes.size() > used) records.tail = bytes.substr(used);
  return records;
}

void write_configuration(const std::string& host_path, ConfigurationRecords records) {
  // The loader compares this field with the same banner and asks for setup when they differ. The
  // records came by value, so the caller's copy keeps its old bytes.
  put_text(records.record(DatRecord::ProgramSettings), dat::kBannerCopy, qor::kBannerLine);
  put_integer(records.record(DatRecord::WorkingSettings), dat::kAreaRecordCount,
              static_cast<int>(records.areas.size()));
  platform::SafeFileWriter file(host_path);
  auto write_record = [&](const platform::Record& r) {
    file.write(std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
  };
  for (const platform::Record& r : records.head) write_record(r);
  for (const platform::Record& r : records.areas) write_record(r);
  file.write(records.tail);
  file.commit();
}

}  // namespace config
