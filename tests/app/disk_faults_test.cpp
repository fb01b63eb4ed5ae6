// SPDX-License-Identifier: GPL-3.0-or-later
// Real disk faults during the merge, the descriptions write and the all-files
// list: each ends in the report with the code of its errno, and leaves no
// half-written or temporary file behind.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "fileops/merge_operation.h"
#include "platform/file_io.h"
#include "support/dos_code.h"
#include "support/small_disk.h"

namespace {

using testing_support::changes_between;
using testing_support::ConfigBytes;
using testing_support::contents_of;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::ScopedEnv;
using testing_support::SmallDisk;
using testing_support::write_file;

// One area "Games": files in GAMES\, FILES.BBS in `list_dir`, all-files list
// at `all_files`.
void write_board(Harness& h, const std::string& list_dir = "GAMES\\",
                 const std::string& all_files = "ALLFILES.TXT") {
  ConfigBytes b;
  b.area_order('N').all_files_list(all_files).board_name("Board").last_active_area(1).startup_mode(
      1);
  b.area("GAMES\\", list_dir, "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GAMES");
}

std::string report_row(int code) {
  return "Please record ERROR CODE  " + std::to_string(code) + "  then MODEM or WRITE to Wendlow";
}

// A small disk that fills up under one of the writes: the run ends in code 61
// and the disk holds exactly what it held before, the old file whole and no
// temporary file left.
TEST(DiskFaults, AFullDiskEndsInCode61AndLeavesTheDiskAsItWas) {
  const struct {
    const char* what;
    const char* keys;
    const char* disk;  // the directory under the board that is the small disk
    std::size_t kilobytes;
    std::function<void(Harness&, const SmallDisk&)> arrange;
    session::Step first = session::Step::StartUp;
  } cases[] = {
      {"a listing of many new files cut off: nothing is merged", "4\n", "GAMES", 32,
       [](Harness& h, const SmallDisk&) {
         write_board(h);
         write_file(h.board / "GAMES/FILES.BBS", crlf({"OLD.ZIP old"}));
         for (int i = 0; i < 2000; ++i)
           write_file(h.board / ("GAMES/F" + std::to_string(1000 + i) + ".ZIP"), "");
       }},
      {"the descriptions file of a merge", "4\n", "LIST", 16,
       [](Harness& h, const SmallDisk& disk) {
         write_board(h, "LIST\\");
         for (int i = 0; i < 400; ++i)
           write_file(h.board / ("GAMES/N" + std::to_string(1000 + i) + ".ZIP"), "");
         write_file(h.board / "LIST/FILES.BBS", crlf({"OLD.ZIP old"}));
         disk.fill("filler");
       }},
      {"the descriptions file written back after editing", "", "GAMES", 64,
       [](Harness& h, const SmallDisk&) {
         write_board(h);
         write_file(h.board / "GAMES/FILES.BBS", "DOOM.ZIP Shooter\r\nTETRIS.ZIP Blocks\r\n");
         h.load_configuration();
         h.state.active_area = 1;
         for (int i = 0; i < 2000; ++i)
           h.state.lines.append("FILE" + std::to_string(i) + ".ZIP " + std::string(60, 'd'));
         h.state.lines.modified = true;
       },
       session::Step::WriteBack},
      {"the all-files list", "6\n", "OUT", 16,
       [](Harness& h, const SmallDisk&) {
         write_board(h, "GAMES\\", "OUT\\ALLFILES.TXT");
         std::vector<std::string> entries;
         for (int i = 0; i < 2000; ++i) entries.push_back("G" + std::to_string(i) + ".ZIP a game");
         write_file(h.board / "GAMES/FILES.BBS", crlf(entries));
         write_file(h.board / "OUT/ALLFILES.TXT", "old list\r\n");
       }},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    SmallDisk disk(h.board / c.disk, c.kilobytes);
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    c.arrange(h, disk);
    const auto before = contents_of(h.board / c.disk);
    EXPECT_EQ(h.run(c.first), 61) << c.what;
    EXPECT_EQ(h.terminal.last().row_trimmed(7), report_row(61)) << c.what;
    EXPECT_EQ(changes_between(before, contents_of(h.board / c.disk)), "") << c.what;
  }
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
    const config::BoardArea board = config::area_of(h.state.board, 1);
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
