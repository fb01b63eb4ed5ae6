// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of fixed-length 128-byte records, addressed by record number from 1.

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos_error.h"

namespace platform {

inline constexpr std::size_t kRecordSize = 128;
using Record = std::array<std::uint8_t, kRecordSize>;

class RecordFile {
 public:
  // Opens host_path for record access; a missing file is created empty.
  explicit RecordFile(const std::string& host_path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // A record wholly or partly past the end of the file reads as zero bytes.
  Record read(int number) const;
  void write(int number, const Record& record);

  // Closes the file, syncing what was written; throws DosError on a failure.
  // Without it the file is closed unchecked at the end of the object.
  void close();

  // Number of records the file holds, counting a partial last record.
  int record_count() const;

 private:
  int fd_ = -1;
  bool writable_ = false;
  bool written_ = false;
  int read_only_code_ = code::kAccessError;  // or kWriteProtected on a read-only mount
  std::string path_;
};

}  // namespace platform
