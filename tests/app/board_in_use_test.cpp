// A board that another manager has open, and what killed runs left behind.

#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "platform/board_lock.h"

namespace {

using testing_support::exists;
using testing_support::Harness;
using testing_support::two_area_board;
using testing_support::write_file;

TEST(BoardInUse, ASecondManagerShowsTheNoticeAndThenGoesOnAsBefore) {
  Harness h("\n");
  two_area_board().integer(3, 25, 1).integer(3, 53, 1).write(h.board / "QORMGR.DAT");
  platform::BoardLock other_manager(h.board.path());
  ASSERT_EQ(other_manager.try_acquire(), platform::BoardLock::Result::Acquired);
  h.run();
  ASSERT_EQ(h.prompt_count(), 2u);
  const screen::Screen& notice = h.prompt(0);
  EXPECT_EQ(notice.row_trimmed(3),
            "This board is open in another QOR File Area Manager right now.");
  EXPECT_EQ(notice.row_trimmed(4),
            "When both change one descriptions file, the later write is refused and its");
  EXPECT_EQ(notice.row_trimmed(5),
            "changes are not saved.  Finish in one of them before changing files.");
  EXPECT_EQ(notice.row_trimmed(7), "Press ENTER to continue.....");
  EXPECT_NE(h.prompt(1).row_trimmed(15).find("The ACTIVE File Area is: Games"), std::string::npos);
}

TEST(BoardInUse, TheFirstManagerHoldsTheBoardWithoutANotice) {
  Harness h("");
  two_area_board().write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.prompt_count(), 1u);
  EXPECT_EQ(h.prompt(0).row_trimmed(3).find("another"), std::string::npos);
  platform::BoardLock batch_run(h.board.path());
  EXPECT_EQ(batch_run.try_acquire(), platform::BoardLock::Result::HeldElsewhere);
}

TEST(BoardInUse, StartUpRemovesWhatKilledWritesOfTheManagersOwnFilesLeft) {
  Harness h("");
  two_area_board().text(1, 85, "ALLFILES.TXT").write(h.board / "QORMGR.DAT");
  const char* leftovers[] = {".QORMGR.DAT.a1B2c3", ".QORMGR.TAG.Zz9Yy8", ".QORMGR.TRP.000000",
                             ".ALLFILES.TXT.kX3mQ0"};
  const char* others[] = {".QORMGR.DAT.a1B2c", ".NOTES.TXT.a1B2c3", "QORMGR.DAT.a1B2c3"};
  for (const char* name : leftovers) write_file(h.board / name, "half");
  for (const char* name : others) write_file(h.board / name, "mine");
  h.run();
  for (const char* name : leftovers) EXPECT_FALSE(exists(h.board / name)) << name;
  for (const char* name : others) EXPECT_TRUE(exists(h.board / name)) << name;
}

}  // namespace
