// SPDX-License-Identifier: GPL-3.0-or-later
// Asked to end by a signal (the terminal hung up, a terminate signal), the
// manager keeps the sysop's work: unsaved changes to the lines are written
// back as leaving the browser writes them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include "editview/editview_board.h"

namespace {

using testing_support::EditBoard;
using testing_support::Harness;
using testing_support::read_file;

const std::vector<std::string> kLines = {"FOO.ZIP A game", "BAR.ZIP A tool"};

TEST(EndingBySignal, UnsavedChangesAreWrittenBackBeforeTheEnd) {
  // At the review screen after a new description, and at the browser after it.
  for (const char* after_edit : {"{HUP}", "\n{HUP}"}) {
    Harness h(std::string("3\n1\n\nNew words\n") + after_edit);
    EditBoard{kLines}.write(h);
    EXPECT_EQ(h.run(), 128 + SIGHUP);
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), "FOO.ZIP New words\r\nBAR.ZIP A tool\r\n");
    EXPECT_FALSE(h.state.lines.modified);
    EXPECT_TRUE(h.terminal.closed());
  }
}

TEST(EndingBySignal, NothingIsWrittenWithoutChanges) {
  // At the main menu, and in the entry editor before anything was changed.
  for (const char* script : {"{HUP}", "3\n1\n{HUP}", "3\n1\n\n{HUP}"}) {
    Harness h(script);
    EditBoard{kLines}.write(h);
    std::string path = h.board / "GAMES/FILES.BBS";
    ::chmod(path.c_str(), 0444);  // a write would fail: none may be tried
    EXPECT_EQ(h.run(), 128 + SIGHUP) << script;
    EXPECT_EQ(read_file(path), "FOO.ZIP A game\r\nBAR.ZIP A tool\r\n") << script;
    EXPECT_TRUE(h.terminal.closed());
  }
}

TEST(EndingBySignal, AWriteThatFailsStillEndsTheProgramInOrder) {
  Harness h("3\n1\n\nNew words\n{HUP}");
  EditBoard{kLines}.write(h);
  std::string path = h.board / "GAMES/FILES.BBS";
  ::chmod(path.c_str(), 0444);
  testing::internal::CaptureStderr();
  EXPECT_EQ(h.run(), 128 + SIGHUP);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the changes could not be written (error code 75)"), std::string::npos) << err;
  EXPECT_EQ(read_file(path), "FOO.ZIP A game\r\nBAR.ZIP A tool\r\n");
  EXPECT_TRUE(h.terminal.closed());
  EXPECT_TRUE(h.started.empty());  // no hand-over to the companion program
}

}  // namespace
