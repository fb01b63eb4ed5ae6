// SPDX-License-Identifier: GPL-3.0-or-later
// Archives that expand to gigabytes before their description end within the
// limits, whatever the layers of compression.

#include <gtest/gtest.h>

#include <chrono>

#include "archives/file_description.h"
#include "support/archive_maker.h"
#include "support/bomb_maker.h"
#include "support/temp_dir.h"

namespace {

using archives::Outcome;
using Clock = std::chrono::steady_clock;
using testing_support::gzip_bytes;
using testing_support::xz_bytes;
using testing_support::zero_bomb_tar_gz;

constexpr std::uint64_t k8GiB = 8 * 1024 - 1;  // in MiB: a tar size field holds less than 8 GiB

struct Timed {
  archives::Description d;
  std::chrono::milliseconds took;
};

Timed read_timed(const std::string& path, const archives::Limits& limits) {
  const auto start = Clock::now();
  archives::Description d = archives::read_description(path, limits);
  return {d, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)};
}

// Well past any limit of the tests, and far below what reading on through
// the gigabytes would take.
constexpr std::chrono::milliseconds kSlack{3000};

TEST(ArchiveLimits, GigabytesBeforeTheDescriptionEndWithinTheLimits) {
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"BOMB.TGZ", zero_bomb_tar_gz(k8GiB, "late", 2)},
      {"BOMB.TAR.GZ.GZ.XZ", xz_bytes(zero_bomb_tar_gz(k8GiB, "late", 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(c.bytes.size(), 20000u);
    const std::string path = dir / c.name;
    testing_support::write_file(path, c.bytes);

    // What it expands to ends it first.
    archives::Limits limits;
    Timed t = read_timed(path, limits);
    EXPECT_EQ(t.d.outcome, Outcome::ExpandsTooFar);
    EXPECT_LT(t.took, limits.time + kSlack);

    // The clock, looked at while the layers expand, when nothing else does.
    limits.max_expanded = UINT64_MAX;
    limits.time = std::chrono::milliseconds(300);
    t = read_timed(path, limits);
    EXPECT_EQ(t.d.outcome, Outcome::TooSlow);
    EXPECT_LT(t.took, limits.time + kSlack);
  }
}

// A ZIP says where each entry lies, so its big entry is passed over unread;
// written as a stream, with no such directory, it is inflated, and the clock
// stops it.
TEST(ArchiveLimits, AZipWithGigabytesBeforeTheDescription) {
  testing_support::TempDir dir;
  testing_support::write_file(dir / "BOMB.ZIP",
                              testing_support::zero_bomb_zip(k8GiB, "late", false));
  testing_support::write_file(dir / "STREAM.ZIP",
                              testing_support::zero_bomb_zip(k8GiB, "late", true));
  archives::Limits limits;
  limits.time = std::chrono::milliseconds(300);
  Timed t = read_timed(dir / "BOMB.ZIP", limits);
  EXPECT_EQ(t.d.text, "late");
  EXPECT_LT(t.took, limits.time + kSlack);
  t = read_timed(dir / "STREAM.ZIP", limits);
  EXPECT_EQ(t.d.outcome, Outcome::TooSlow);
  EXPECT_LT(t.took, limits.time + kSlack);

  // The same forms, small, give their description.
  testing_support::write_file(dir / "SMALL.ZIP", testing_support::zero_bomb_zip(3, "small", true));
  EXPECT_EQ(archives::read_description(dir / "SMALL.ZIP").text, "small");
}

TEST(ArchiveLimits, TheSameFormsGiveTheirDescriptionWhenSmall) {
  testing_support::TempDir dir;
  testing_support::write_file(dir / "SMALL.TGZ", zero_bomb_tar_gz(4, "after the zeros", 2));
  testing_support::write_file(dir / "SMALL.XZ",
                              xz_bytes(zero_bomb_tar_gz(4, "after the zeros", 1)));
  for (const char* name : {"SMALL.TGZ", "SMALL.XZ"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(archives::read_description(dir / name).text, "after the zeros");
  }
  // Each entry passed over counts towards the expansion.
  archives::Limits limits;
  limits.max_expanded = 3 << 20;
  EXPECT_EQ(archives::read_description(dir / "SMALL.TGZ", limits).outcome, Outcome::ExpandsTooFar);
}

// What an entry passed over expands to counts, unless the form lets the
// reader pass it by its place in the file.
TEST(ArchiveLimits, EntriesPassedOverCountWhereTheyMustBeExpanded) {
  testing_support::TempDir dir;
  const std::string zeros(4 << 20, '\0');
  const std::vector<testing_support::ArchiveEntry> entries = {{"ZEROS.DAT", zeros},
                                                              {"FILE_ID.DIZ", "after"}};
  using testing_support::ArchiveForm;
  testing_support::make_archive(dir / "A.ZIP", ArchiveForm::Zip, entries);
  testing_support::make_archive(dir / "A.7Z", ArchiveForm::SevenZip, entries);
  testing_support::make_archive(dir / "A.TGZ", ArchiveForm::TarGz, entries);
  testing_support::write_file(
      dir / "A.RAR",
      testing_support::stored_rar({{"ZEROS.DAT", zeros}, {"FILE_ID.DIZ", "after"}}, false));
  testing_support::write_file(
      dir / "SOLID.RAR",
      testing_support::stored_rar({{"ZEROS.DAT", zeros}, {"FILE_ID.DIZ", "after"}}, true));
  struct Case {
    const char* name;
    Outcome outcome;
  } cases[] = {
      {"A.ZIP", Outcome::Described},         {"A.RAR", Outcome::Described},
      {"A.7Z", Outcome::ExpandsTooFar},      {"A.TGZ", Outcome::ExpandsTooFar},
      {"SOLID.RAR", Outcome::ExpandsTooFar},
  };
  archives::Limits small;
  small.max_expanded = 1 << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(archives::read_description(dir / c.name).text, "after");
    EXPECT_EQ(archives::read_description(dir / c.name, small).outcome, c.outcome);
  }
}

TEST(ArchiveLimits, AStopRequestEndsTheReadingAtOnce) {
  testing_support::TempDir dir;
  const std::string path = dir / "BOMB.TGZ";
  testing_support::write_file(path, zero_bomb_tar_gz(k8GiB, "late", 2));
  static int asked = 0;
  archives::Limits limits;
  limits.max_expanded = UINT64_MAX;
  limits.time = std::chrono::minutes(10);
  limits.stop_requested = [] { return ++asked > 3; };
  const Timed t = read_timed(path, limits);
  EXPECT_EQ(t.d.outcome, Outcome::TooSlow);
  EXPECT_LT(t.took, kSlack);
  EXPECT_GT(asked, 3);
}

TEST(ArchiveLimits, ABudgetSpentLeavesTheNextArchiveUnread) {
  testing_support::TempDir dir;
  testing_support::write_file(dir / "SMALL.TGZ", gzip_bytes(zero_bomb_tar_gz(1, "text")));
  archives::Limits spent;
  spent.merge_time = std::chrono::milliseconds(0);
  const archives::ReadBudget budget(spent);
  EXPECT_EQ(archives::read_description(dir / "SMALL.TGZ", {}, &budget).outcome, Outcome::TooSlow);
  archives::Limits plenty;
  const archives::ReadBudget more(plenty);
  EXPECT_EQ(archives::read_description(dir / "SMALL.TGZ", {}, &more).text, "text");
}

}  // namespace
