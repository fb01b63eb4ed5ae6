// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter under disk faults: a redirection or a copy that cannot be
// written whole is taken back and named, never left cut off.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "dos/interpreter.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace dos {
namespace {

using testing_support::exists;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::SmallDisk;
using testing_support::TempDir;
using testing_support::write_file;

// What one command line left behind. A command that reports failure by its result has `ok` false
// and `code` 0; one that throws also leaves `ok` false, because the assignment never happens, but
// has a nonzero `code`.
struct Outcome {
  bool ok = false;
  int code = 0;  // the DosError thrown, 0 when none
  std::string out, err;
};

// `r` is built outside the try block and filled by the two callbacks, so text sent before a throw
// is kept. That lets a test check the message and the thrown code of the same run.
Outcome dos(const std::string& line) {
  Outcome r;
  try {
    r.ok = run_builtin_command(
        line, [&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; });
  } catch (const platform::DosError& e) {
    r.code = e.code();
  }
  return r;
}

struct FaultsTest : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    // The drive map outlives the fixture, so it must be set before the first command and put back
    // in TearDown.
    platform::set_drive_map(platform::DriveMap::parse("C=" + dir.path()));
    make_dir(dir / "SRC");
    make_dir(dir / "DST");
    write_file(dir / "SRC/BIG.ZIP", std::string(200000, 'b'));
    // The names F100.ZIP to F399.ZIP each take a listing line of 43 characters plus CR LF, so a
    // full listing is over 13,500 bytes although these files are empty.
    for (int i = 0; i < 300; ++i)
      write_file(dir / ("SRC/F" + std::to_string(100 + i) + ".ZIP"), "");
  }
  void TearDown() override { platform::set_drive_map(platform::DriveMap::from_environment()); }
};

TEST_F(FaultsTest, ACopyOntoAFullDiskIsNamedAndLeavesTheOldFile) {
  SmallDisk disk(dir / "DST", 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  // Written after the mount, since a mount hides what the directory held before.
  write_file(dir / "DST/BIG.ZIP", "old");
  Outcome r = dos("COPY C:\\SRC\\BIG.ZIP C:\\DST\\BIG.ZIP");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "Insufficient disk space\r\n");
  EXPECT_EQ(r.out, "        0 File(s) copied\r\n");
  EXPECT_EQ(read_file(dir / "DST/BIG.ZIP"), "old");
  // The old file being the sole name shows that no temporary file stayed behind.
  EXPECT_EQ(names_in(dir / "DST"), std::vector<std::string>{"BIG.ZIP"});
}

TEST_F(FaultsTest, ARedirectionOntoAFullDiskIsTakenBackAndThrown) {
  SmallDisk disk(dir / "DST", 8);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  Outcome created = dos("DIR C:\\SRC\\*.* > C:\\DST\\LIST.TMP");
  EXPECT_EQ(created.code, 61);
  EXPECT_EQ(created.err, "Insufficient disk space\r\n");
  EXPECT_FALSE(exists(dir / "DST/LIST.TMP"));
  write_file(dir / "DST/OLD.TMP", "kept\r\n");
  // Appending must take back just its own bytes: the file returns to its earlier six bytes instead
  // of being removed like the newly created one above.
  Outcome appended = dos("DIR C:\\SRC\\*.* >> C:\\DST\\OLD.TMP");
  EXPECT_EQ(appended.code, 61);
  EXPECT_EQ(read_file(dir / "DST/OLD.TMP"), "kept\r\n");
}

TEST_F(FaultsTest, EachWriteFaultOfACopyOrARedirectionIsNamedByItsCode) {
  const struct {
    int err;
    int code;
    const char* message;
  } table[] = {
      {ENOSPC, 61, "Insufficient disk space"}, {EFBIG, 61, "Insufficient disk space"},
      {EDQUOT, 61, "Insufficient disk space"}, {EROFS, 70, "Write protect error"},
      {EACCES, 75, "Access denied"},           {EIO, 57, "Write fault error"},
  };
  // Three places and six errors give 18 copies, but 12 redirections, as the Sync round stops after
  // the copy.
  for (platform::FaultAt where :
       {platform::FaultAt::Write, platform::FaultAt::Sync, platform::FaultAt::Close}) {
    for (const auto& t : table) {
      // Declared inside the loop so that each row has its own fault, in force for both the copy
      // and the listing.
      platform::InjectedFault fault(where, t.err, 1000);
      Outcome copy = dos("COPY C:\\SRC\\BIG.ZIP C:\\DST\\BIG.ZIP");
      EXPECT_FALSE(copy.ok);
      EXPECT_EQ(copy.err, std::string(t.message) + "\r\n") << t.err;
      EXPECT_TRUE(names_in(dir / "DST").empty()) << t.err;
      if (where == platform::FaultAt::Sync) continue;  // a redirection is not synced
      Outcome listing = dos("DIR C:\\SRC\\*.* > C:\\DST\\LIST.TMP");
      EXPECT_EQ(listing.code, t.code) << t.err;
      EXPECT_EQ(listing.err, std::string(t.message) + "\r\n") << t.err;
      EXPECT_TRUE(names_in(dir / "DST").empty()) << t.err;
    }
  }
}

TEST_F(FaultsTest, ARedirectionToAFifoOrADirectoryIsRefusedAtOnce) {
  ::alarm(10);
  // Opening a FIFO for writing blocks while nobody reads it. The alarm around the loop ends the
  // process after ten seconds should a command wait there.
  ASSERT_EQ(::mkfifo((dir / "DST/PIPE.TMP").c_str(), 0644), 0);
  make_dir(dir / "DST/SUB.TMP");
  for (const char* target : {"C:\\DST\\PIPE.TMP", "C:\\DST\\SUB.TMP"}) {
    Outcome r = dos(std::string("DIR C:\\SRC\\*.* > ") + target);
    EXPECT_EQ(r.code, 75) << target;
    EXPECT_EQ(r.err, "Access denied\r\n") << target;
  }
  ::alarm(0);
}

TEST_F(FaultsTest, ACopyRemovesLeftoversOfAnEarlierCopyOfThatFile) {
  // The suffix decides: six letters and digits after the target's name mark a leftover, while the
  // seven letters of the next name do not.
  write_file(dir / "DST/.BIG.ZIP.x1Y2z3", "half a copy");
  write_file(dir / "DST/.BIG.ZIP.notmine", "other");
  EXPECT_TRUE(dos("COPY C:\\SRC\\BIG.ZIP C:\\DST\\BIG.ZIP").ok);
  EXPECT_EQ(names_in(dir / "DST"), (std::vector<std::string>{".BIG.ZIP.notmine", "BIG.ZIP"}));
}

std::string own_directory() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the length comes from `n`; a failure gives an empty
  // string.
  std::string self(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  return self.substr(0, self.find_last_of('/'));
}

// The file-size limit of the shell (ulimit -f) ends qorcmd's copy with the
// message, not with the signal that would leave the temporary file behind.
TEST_F(FaultsTest, QorcmdUnderAFileSizeLimitNamesTheFaultAndLeavesNothing) {
  std::string qorcmd = own_directory() + "/../bin/qorcmd";
  ASSERT_TRUE(exists(qorcmd));
  // The limit binds the child shell and what it starts, not this test process. Single quotes keep
  // the backslashes, so the directory's path must hold no single quote.
  std::string command = "cd '" + dir.path() +
                        "' && ulimit -f 64 && QORMGR_DRIVES='C=" + dir.path() + "' '" + qorcmd +
                        "' /C 'COPY C:\\SRC\\BIG.ZIP C:\\DST\\BIG.ZIP' >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // A shell reports death by a signal as 128 plus its number, so 1 means that qorcmd itself
  // returned the failure.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(dir / "err.txt"), "Insufficient disk space\r\n");
  EXPECT_EQ(read_file(dir / "out.txt"), "        0 File(s) copied\r\n");
  EXPECT_TRUE(names_in(dir / "DST").empty());
}

}  // namespace
}  // namespace dos
