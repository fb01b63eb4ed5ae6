// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An upload opened for reading as an archive: its bytes by position, and the
// time its reading has to end by.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace archives {

using Clock = std::chrono::steady_clock;

// When reading one archive has to end: at its own time limit or the merge's,
// whichever comes first, or as soon as the sysop's session is asked to end.
struct Deadline {
  Clock::time_point at;
  bool (*stop_requested)() = nullptr;

  bool passed() const { return Clock::now() >= at || (stop_requested && stop_requested()); }
};

// A regular file, read whole into memory when small (most uploads are; the
// readers' many seeks then cost no system calls), else read where asked.
class ArchiveFile {
 public:
  ArchiveFile() = default;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile();

  // Opening a FIFO never waits for a writer.
  enum class Opened { Yes, NotAFile, ReadError };
  Opened open(const std::string& host_path);

  // Up to n bytes at the offset; fewer only at the end or on a read error.
  std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) const;
  std::uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  bool in_memory_ = false;
  std::string bytes_;
  std::uint64_t size_ = 0;
};

}  // namespace archives
