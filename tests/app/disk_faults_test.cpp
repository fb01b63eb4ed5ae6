// SPDX-License-Identifier: GPL-3.0-or-later
// Real disk faults during the merge, the descriptions write and the all-files
// list: each ends in the report (or the hand-over for 75) with the code of its
// errno, and leaves no half-written or temporary file behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "fileops/merge_operation.h"
#include "platform/file_io.h"
#include "support/dos_code.h"
#include "support/small_disk.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::in_child;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::not_a_file_kinds;
using testing_support::NotAFile;
using testing_support::read_file;
using testing_support::ScopedEnv;
using testing_support::SmallDisk;
using testing_support::write_file;

// One area "Games": files in GAMES\, FILES.BBS in `list_dir`, all-files list
// at `all_files`.
void write_board(Harness& h, const std::string& list_dir = "GAMES\\",
                 const std::string& all_files = "ALLFILES.TXT") {
  ConfigBytes b;
  b.byte(1, 2, 'N').text(1, 85, all_files).text(2, 1, "Board").integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", list_dir, "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GAMES");
}

std::string report_row(int code) {
  return "Please record ERROR CODE  " + std::to_string(code) + "  then MODEM or WRITE to Wendlow";
}

TEST(DiskFaults, AListingCutOffByAFullDiskEndsInCode61AndMergesNothing) {
  Harness h("4\n");
  SmallDisk disk(h.board / "GAMES", 32);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  write_board(h);
  write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
  for (int i = 0; i < 2000; ++i)
    write_file(h.board / ("GAMES/F" + std::to_string(1000 + i) + ".ZIP"), "");
  EXPECT_EQ(h.run(), 61);
  EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(61));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OLD.ZIP old"}));
  std::vector<std::string> left = names_in(h.board / "GAMES");
  EXPECT_EQ(left.size(), 2001u);
  EXPECT_FALSE(std::binary_search(left.begin(), left.end(), "QORMGRTM.TMP"));
}

TEST(DiskFaults, AFullDiskUnderTheDescriptionsFileEndsInCode61AndKeepsTheOldFile) {
  Harness h("4\n");
  SmallDisk disk(h.board / "LIST", 16);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  write_board(h, "LIST\\");
  make_dir(h.board / "GAMES");
  for (int i = 0; i < 400; ++i)
    write_file(h.board / ("GAMES/N" + std::to_string(1000 + i) + ".ZIP"), "");
  write_file(h.board / "LIST/FILES.BBS", crlf({"OLD.ZIP old"}));
  disk.fill("filler");
  EXPECT_EQ(h.run(), 61);
  EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(61));
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"), crlf({"OLD.ZIP old"}));
  EXPECT_EQ(names_in(h.board / "LIST"), (std::vector<std::string>{"FILES.BBS", "filler"}));
}

TEST(DiskFaults, AFullDiskUnderTheAllFilesListEndsInCode61AndKeepsTheOldList) {
  Harness h("6\n");
  SmallDisk disk(h.board / "OUT", 16);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  write_board(h, "GAMES\\", "OUT\\ALLFILES.TXT");
  make_dir(h.board / "GAMES");
  std::vector<std::string> entries;
  for (int i = 0; i < 2000; ++i) entries.push_back("G" + std::to_string(i) + ".ZIP a game");
  write_file(h.board / "GAMES/FILES.BBS", crlf(entries));
  write_file(h.board / "OUT/ALLFILES.TXT", "old list\r\n");
  EXPECT_EQ(h.run(), 61);
  EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(61));
  EXPECT_EQ(read_file(h.board / "OUT/ALLFILES.TXT"), "old list\r\n");
  EXPECT_EQ(names_in(h.board / "OUT"), std::vector<std::string>{"ALLFILES.TXT"});
}

// With the interpreter of the manager and with one of the sysop's own that
// says nothing of its failure, the cause of a missing listing is named.
TEST(DiskFaults, AFilesDirectoryOnAReadOnlyDiskEndsInCode70) {
  for (bool own_interpreter : {false, true}) {
    Harness h("4\n");
    SmallDisk disk(h.board / "GAMES", 64);
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    write_board(h);
    write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
    write_file(h.board / "GAMES/NEW.ZIP", "new");
    ASSERT_TRUE(disk.remount_read_only());
    h.stand_in("comspec", "exit 0");
    ScopedEnv comspec("COMSPEC", own_interpreter ? (h.board / "comspec").c_str() : nullptr);
    EXPECT_EQ(h.run(), 70) << own_interpreter;
    EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(70));
  }
}

TEST(DiskFaults, AFilesDirectoryWithoutWriteBitsHandsOverWithCode75) {
  int status = in_child(
      [] {
        Harness h("4\n");
        write_board(h);
        write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
        write_file(h.board / "GAMES/NEW.ZIP", "new");
        h.stand_in("QORMGRSU.SRC", "echo companion > marker");
        ::chmod((h.board / "GAMES").c_str(), 0555);
        h.run();
        return read_file(h.board / "marker") == "companion\n" &&
               read_file(h.board / "GAMES/FILES.BBS") == crlf({"OLD.ZIP old"}) &&
               !exists(h.board / "GAMES/QORMGRTM.TMP");
      },
      true);
  EXPECT_EQ(status, 0);
}

TEST(NotAFile, AFifoADeviceOrADirectoryInPlaceOfFilesBbsHandsOverWith75AtOnce) {
  const std::vector<NotAFile> kinds = not_a_file_kinds();
  for (const auto& kind : kinds) {
    Harness h("");
    write_board(h);
    kind.make(h.board / "GAMES/FILES.BBS");
    h.stand_in("QORMGRSU.SRC", "echo companion > marker");
    ::alarm(10);  // a read that blocks would hang here
    auto start = std::chrono::steady_clock::now();
    h.run();
    ::alarm(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << kind.what;
    EXPECT_EQ(read_file(h.board / "marker"), "companion\n") << kind.what;
  }
}

// The rewrite of the listing runs just after the raw listing made room, and the
// interpreter's writes of a listing; no real disk fails them in a test.
TEST(InjectedFaults, AFailedWriteOfTheListingLeavesNoListingAndEndsInItsCode) {
  const struct {
    int err;
    int code;
  } table[] = {{ENOSPC, 61}, {EFBIG, 61}, {EDQUOT, 61}, {EIO, 57}, {EROFS, 70}, {EACCES, 75}};
  for (const auto& t : table) {
    Harness h;
    write_board(h);
    write_file(h.board / "GAMES/NEW.ZIP", "new");
    h.load_configuration();
    const fileops::MergeBoard board{h.state.areas[1], h.state.cfg.base_path, h.state.trap_lines,
                                    h.state.tags};
    auto code_of = [&](const std::function<void()>& call) {
      platform::InjectedFault fault(platform::FaultAt::Write, t.err, 10);
      return testing_support::code_of(call);
    };
    auto run = [](std::string_view line) {
      return dos::run_command(line, [](std::string_view) {});
    };
    EXPECT_EQ(code_of([&] { fileops::capture_listing_names(board, run); }), t.code) << t.err;
    EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP"));
    EXPECT_EQ(code_of([&] {
                fileops::write_listing(h.board / "GAMES/QORMGRTM.TMP", {"NEW.ZIP", "OTHER.ZIP"});
              }),
              t.code);
    EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP"));
  }
}

TEST(InjectedFaults, AFailedWriteOfQormgrDatEndsInTheReport) {
  Harness h("4\n");
  write_board(h);
  write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
  {
    platform::InjectedFault fault(platform::FaultAt::Sync, EIO);
    h.load_configuration();
    h.state.active_area = 1;
    EXPECT_EQ(h.run(session::Step::ReadActive), 57);
  }
  EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(57));
}

TEST(Leftovers, ATemporaryFileOfAKilledWriteIsRemovedByTheMergeAndNeverListed) {
  Harness h("4\n");
  write_board(h);
  make_dir(h.board / "GAMES");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
  write_file(h.board / "GAMES/.FILES.BBS.k1ll3d", "OLD.ZIP ol");
  write_file(h.board / "GAMES/NEW.ZIP", "new");
  h.run();
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"NEW.ZIP", "OLD.ZIP old"}));
  EXPECT_EQ(names_in(h.board / "GAMES"), (std::vector<std::string>{"FILES.BBS", "NEW.ZIP"}));
}

}  // namespace
