// SPDX-License-Identifier: GPL-3.0-or-later
// The manager's journeys that write a descriptions file, driven a step at a
// time, with a fault in one stage: the recovery resumes at the stage that
// failed (not earlier, so that nothing is done twice, nor later, so that
// nothing is skipped), and the file ends as a run without the fault leaves it.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_harness.h"
#include "app/manager.h"
#include "platform/file_io.h"
#include "support/screen_rows.h"

namespace {

using session::Step;
using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::screen_showing;
using testing_support::write_file;

// Area 1 "Games": its files in GAMES\, its FILES.BBS in LISTS\.
void write_board(Harness& h) {
  ConfigBytes b;
  b.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "LISTS\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GAMES");
  make_dir(h.board / "LISTS");
  write_file(h.board / "GAMES/OLD.ZIP", "old");
  write_file(h.board / "GAMES/NEW.ZIP", "new");
  write_file(h.board / "LISTS/FILES.BBS", crlf({"OLD.ZIP the old game"}));
  h.load_configuration();
  h.state.active_area = 1;
}

// A fault for the length of one step: an injected one, or a change to the board.
using Fault = std::function<std::unique_ptr<platform::InjectedFault>(Harness&)>;

Fault injected(platform::FaultAt where, int err) {
  return [=](Harness&) { return std::make_unique<platform::InjectedFault>(where, err); };
}

Fault lists_folder_gone() {
  return [](Harness& h) {
    std::filesystem::remove_all(h.board / "LISTS");
    return std::unique_ptr<platform::InjectedFault>();
  };
}

// Runs the steps from `first` until `last` is returned, the fault in force
// while `failing` runs (its first time only); returns the steps in the order run.
std::vector<Step> run_steps(Harness& h, Step first, Step last, Step failing, const Fault& fault) {
  std::vector<Step> ran;
  bool faulted = false;
  for (Step step = first; step != last && step != Step::Quit && ran.size() < 20;) {
    ran.push_back(step);
    if (step == failing && !faulted) {
      faulted = true;
      std::unique_ptr<platform::InjectedFault> in_force = fault(h);
      step = app::run(step, h.state);
    } else {
      step = app::run(step, h.state);
    }
  }
  return ran;
}

TEST(Journeys, Option4ResumesAtTheStageThatFailed) {
  const struct {
    const char* stage;
    Step failing;
    Fault fault;
    const char* directory;  // shown by the recovery screen
    std::vector<Step> ran;
    std::vector<std::string> written;
  } cases[] = {
      // The listing cannot be written: the capture is run again.
      {"capture",
       Step::MergeCapture,
       injected(platform::FaultAt::Write, ENOTDIR),
       "GAMES\\",
       {Step::MergeStart, Step::MergeCapture, Step::MergeCapture, Step::MergeRead,
        Step::MergeAndWrite},
       {"NEW.ZIP", "OLD.ZIP the old game"}},
      // The list directory went after the capture: the gather is run again
      // from the names captured, and reads the file the recovery made.
      {"gather",
       Step::MergeRead,
       lists_folder_gone(),
       "LISTS\\",
       {Step::MergeStart, Step::MergeCapture, Step::MergeRead, Step::MergeRead,
        Step::MergeAndWrite},
       {"NEW.ZIP", "OLD.ZIP"}},
      // The write of the merged list fails: only the write is repeated.
      {"write",
       Step::MergeAndWrite,
       injected(platform::FaultAt::Sync, ENOTDIR),
       "LISTS\\",
       {Step::MergeStart, Step::MergeCapture, Step::MergeRead, Step::MergeAndWrite,
        Step::MergeAndWrite},
       {"NEW.ZIP", "OLD.ZIP the old game"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    Harness h("y\n");
    write_board(h);
    h.state.ui.menu_selection = 4;
    const std::vector<Step> ran =
        run_steps(h, Step::MergeStart, Step::MainMenu, c.failing, c.fault);
    EXPECT_EQ(ran, c.ran) << testing_support::whole_screen(h.terminal.last());
    const screen::Screen* recovery =
        screen_showing(h.terminal.prompts(), "The SUBDIRECTORY listed below DOES NOT EXIST.");
    ASSERT_NE(recovery, nullptr);
    EXPECT_NE(testing_support::row_showing(*recovery, c.directory), 0);
    EXPECT_EQ(read_file(h.board / "LISTS/FILES.BBS"), crlf(c.written));
    EXPECT_EQ(h.state.lines.lines(), c.written);
    EXPECT_FALSE(h.state.lines.modified);
    // The listing went with the gather, and no temporary file is left.
    EXPECT_EQ(testing_support::names_in(h.board / "GAMES"),
              (std::vector<std::string>{"NEW.ZIP", "OLD.ZIP"}));
    EXPECT_EQ(testing_support::names_in(h.board / "LISTS"),
              (std::vector<std::string>{"FILES.BBS"}));
  }
}

TEST(Journeys, Option4GivenUpKeepsTheFileAndTheAreaBefore) {
  Harness h("n\n");
  write_board(h);
  h.state.ui.menu_selection = 4;
  h.state.ui.previous_active_area = 1;
  const std::vector<Step> ran = run_steps(h, Step::MergeStart, Step::MainMenu, Step::MergeAndWrite,
                                          injected(platform::FaultAt::Sync, ENOTDIR));
  EXPECT_EQ(ran, (std::vector<Step>{Step::MergeStart, Step::MergeCapture, Step::MergeRead,
                                    Step::MergeAndWrite}));
  EXPECT_EQ(read_file(h.board / "LISTS/FILES.BBS"), crlf({"OLD.ZIP the old game"}));
  EXPECT_EQ(testing_support::names_in(h.board / "LISTS"), (std::vector<std::string>{"FILES.BBS"}));
}

// An edit goes through the read of the area and the write back. The read
// recovers (the list directory made, the read again); a failed write back
// under the general trap ends in the report with the file as it was.
TEST(Journeys, AnEditWrittenBack) {
  {
    SCOPED_TRACE("read");
    Harness h("y\n");
    write_board(h);
    std::filesystem::remove_all(h.board / "LISTS");
    const std::vector<Step> ran = run_steps(h, Step::ReadActive, Step::MainMenu, Step::Quit, {});
    EXPECT_EQ(ran, (std::vector<Step>{Step::ReadActive, Step::ReadActive}));
    EXPECT_TRUE(exists(h.board / "LISTS/FILES.BBS"));
    EXPECT_EQ(h.state.lines_area, 1);
  }
  {
    SCOPED_TRACE("write");
    Harness h;
    write_board(h);
    ASSERT_EQ(app::run(Step::ReadActive, h.state), Step::MainMenu);
    h.state.ui.menu_selection = 3;
    h.state.lines.lines()[0] = "OLD.ZIP the old game, edited";
    h.state.lines.modified = true;
    const std::vector<Step> ran = run_steps(h, Step::WriteBack, Step::Quit, Step::WriteBack,
                                            injected(platform::FaultAt::Sync, EIO));
    EXPECT_EQ(ran, (std::vector<Step>{Step::WriteBack}));
    EXPECT_EQ(h.state.exit_status, 57);
    EXPECT_EQ(read_file(h.board / "LISTS/FILES.BBS"), crlf({"OLD.ZIP the old game"}));
    EXPECT_EQ(testing_support::names_in(h.board / "LISTS"),
              (std::vector<std::string>{"FILES.BBS"}));
  }
  {
    SCOPED_TRACE("write, then again");
    Harness h;
    write_board(h);
    ASSERT_EQ(app::run(Step::ReadActive, h.state), Step::MainMenu);
    h.state.ui.menu_selection = 3;
    h.state.lines.lines()[0] = "OLD.ZIP the old game, edited";
    h.state.lines.modified = true;
    EXPECT_EQ(app::run(Step::WriteBack, h.state), Step::MainMenu);
    EXPECT_EQ(read_file(h.board / "LISTS/FILES.BBS"), crlf({"OLD.ZIP the old game, edited"}));
  }
}

}  // namespace
