// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_error.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Runs RecordFile on real files, each test in its own temporary directory. Records are 128 bytes
// and numbered from 1. The tests cover creation on open, zero fill past the end of the data, a
// write that changes one record only, and a refused write on a read-only file.
TEST(RecordFile, OpeningAMissingFileCreatesItEmpty) {
  TempDir dir;
  RecordFile f(dir / "NEW.DAT");
  EXPECT_EQ(read_file(dir / "NEW.DAT"), "");
  Record r = f.read(1);
  for (auto b : r) EXPECT_EQ(b, 0);
}

TEST(RecordFile, RecordsPastTheEndReadAsZeroBytes) {
  TempDir dir;
  write_file(dir / "F.DAT", std::string(128, 'a') + std::string(28, 'b'));
  RecordFile f(dir / "F.DAT");
  EXPECT_EQ(f.read(1)[127], 'a');
  Record partial = f.read(2);
  EXPECT_EQ(partial[27], 'b');
  EXPECT_EQ(partial[28], 0);
  EXPECT_EQ(f.read(9)[0], 0);
  // 156 bytes make one full record and one of 28 bytes, and the partial one counts. Reading record
  // 9 just before has not raised the count.
  EXPECT_EQ(f.record_count(), 2);
}

TEST(RecordFile, WritesOneRecordByNumber) {
  TempDir dir;
  write_file(dir / "F.DAT", std::string(256, 'x'));
  {
    RecordFile f(dir / "F.DAT");
    Record r;
    r.fill('y');
    f.write(2, r);
  }
  EXPECT_EQ(read_file(dir / "F.DAT"), std::string(128, 'x') + std::string(128, 'y'));
}

TEST(RecordFile, AReadOnlyFileReadsButDoesNotWrite) {
  TempDir dir;
  write_file(dir / "RO.DAT", std::string(128, 'r'));
  ::chmod((dir / "RO.DAT").c_str(), 0444);
  RecordFile f(dir / "RO.DAT");
  EXPECT_EQ(f.read(1)[0], 'r');
  try {
    f.write(1, Record{});
    // Reached only when write returns normally, so a write that is silently dropped fails the test
    // as well.
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 75);
  }
}

}  // namespace
}  // namespace platform
