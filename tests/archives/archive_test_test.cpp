// SPDX-License-Identifier: GPL-3.0-or-later
// The test of a whole archive, on archives made by the real archivers: sound
// ones pass, and one byte flipped in an entry's data is found in that entry.

#include "archives/archive_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace {

using Result = archives::ArchiveTest::Result;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

using testing_support::random_bytes;

// The archive's bytes with one byte of PROGRAM.EXE's stored data flipped.
void flip_program_byte(const std::string& archive, const std::string& program) {
  std::string bytes = read_file(archive);
  const std::size_t at = bytes.find(program.substr(1000, 16));
  ASSERT_NE(at, std::string::npos) << archive;
  bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
  write_file(archive, bytes);
}

TEST(ArchiveTest, RealArchivesPassAndAFlippedByteIsACrcErrorInItsEntry) {
  const struct {
    const char* program;
    const char* command;  // stores its entries, so that the flip hits their data
    const char* name;
  } archivers[] = {
      {"zip", "zip -q -0 GOOD.ZIP FILE_ID.DIZ PROGRAM.EXE", "GOOD.ZIP"},
      {"arj", "arj a -m0 GOOD.ARJ FILE_ID.DIZ PROGRAM.EXE > /dev/null", "GOOD.ARJ"},
      {"7z", "7z a -mx=0 GOOD.7Z FILE_ID.DIZ PROGRAM.EXE > /dev/null", "GOOD.7Z"},
  };
  for (const auto& a : archivers) {
    if (!testing_support::program_installed(a.program)) {
      ADD_FAILURE() << a.program << " is not installed (make packages installs it)";
      continue;
    }
    TempDir dir;
    const std::string program = random_bytes(5000, 3);
    write_file(dir / "PROGRAM.EXE", program);
    write_file(dir / "FILE_ID.DIZ", "A program\r\n");
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && " + a.command).c_str()), 0) << a.program;
    const std::string archive = dir / a.name;
    const archives::ArchiveTest good = archives::test_archive(archive, {});
    EXPECT_EQ(good.result, Result::Sound) << a.program << ": " << good.detail;
    flip_program_byte(archive, program);
    const archives::ArchiveTest bad = archives::test_archive(archive, {});
    EXPECT_EQ(bad.result, Result::Damaged) << a.program;
    EXPECT_EQ(bad.detail, "CRC error in PROGRAM.EXE") << a.program;
  }
}

TEST(ArchiveTest, WhatIsNoArchiveOrOverTheLimitsIsNotHeld) {
  TempDir dir;
  write_file(dir / "README.TXT", "Just text\r\n");
  write_file(dir / "CUT.ZIP", "PK");
  write_file(dir / "OLD.ZOO", std::string("ZOO 2.10 Archive.\x1a\0\0\xdc\xa7\xc4\xfd", 24));
  const struct {
    const char* name;
    Result result;
    const char* detail;
  } cases[] = {
      {"README.TXT", Result::NotAnArchive, ""},
      {"CUT.ZIP", Result::Damaged, "not readable as an archive"},
      {"OLD.ZOO", Result::NotTested, "ZOO archives are not read"},
  };
  for (const auto& c : cases) {
    const archives::ArchiveTest t = archives::test_archive(dir / c.name, {});
    EXPECT_EQ(t.result, c.result) << c.name;
    EXPECT_EQ(t.detail, c.detail) << c.name;
  }
  // Entries that expand past the bound: listed with a note, never held.
  if (testing_support::program_installed("zip")) {
    write_file(dir / "BIG.TXT", std::string(3 << 20, 'x'));
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && zip -q BIG.ZIP BIG.TXT").c_str()), 0);
    archives::TestLimits small;
    small.max_expanded = 1 << 20;
    const archives::ArchiveTest t = archives::test_archive(dir / "BIG.ZIP", small);
    EXPECT_EQ(t.result, Result::NotTested);
    EXPECT_EQ(t.detail, "too large");
  }
}

}  // namespace
