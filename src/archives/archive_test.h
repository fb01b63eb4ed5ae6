// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test of an upload's archive before it is listed: every entry read
// through and decompressed, each checked against its CRC (as "unzip -t"
// does), in bounded time and expanded bytes. Nothing is written to disk.

#include <chrono>
#include <cstdint>
#include <string>

#include "archives/archive_file.h"

namespace archives {

struct TestLimits {
  // One archive's test ends by then; a CD image must pass.
  std::chrono::milliseconds time{120000};
  // All that its entries may expand to.
  std::uint64_t max_expanded = 8ull << 30;
  // The merge's own end, for all its tests together.
  Clock::time_point merge_end = Clock::time_point::max();
  bool (*stop_requested)() = nullptr;
};

struct ArchiveTest {
  enum class Result {
    Sound,         // every entry read through, each as its CRC says
    Damaged,       // `detail` says where: "CRC error in PROGRAM.EXE"
    NotAnArchive,  // a file that no reader knows and whose name says no archive
    NotTested,     // `detail` says why: "too large", "encrypted", "ZOO archives are not read"
  };
  Result result = Result::NotAnArchive;
  std::string detail;
};

ArchiveTest test_archive(const std::string& host_path, const TestLimits& limits);

}  // namespace archives
