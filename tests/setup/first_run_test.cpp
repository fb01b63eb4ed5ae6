// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "config/configuration.h"
#include "setup/setup_run.h"
#include "support/screen_rows.h"

namespace setup {
namespace {

using testing_support::row_showing;

// On a board without a configuration the two names come first, then the
// menu; what was answered is what is saved.
TEST(FirstRun, AsksForTheBoardsAndTheSysopsNamesBeforeTheMenu) {
  const struct {
    const char* what;
    std::string answers;
    std::string board, sysop;
    bool refused;
  } cases[] = {
      {"both names", "Night Owl BBS\nJane Doe, sysop\n", "Night Owl BBS", "Jane Doe, sysop", false},
      {"spaces around are dropped", "  Night Owl BBS \nJane\n", "Night Owl BBS", "Jane", false},
      {"ENTER alone leaves the board's name empty", "\nJane Doe\n", "", "Jane Doe", false},
      {"F1 leaves both for later", "{F1}", "", "", false},
      {"F1 at the second keeps the first", "Night Owl BBS\n{F1}", "Night Owl BBS", "", false},
      {"a name the manager would cut is asked again", "Night  Owl\n\nNight Owl\nJane\n",
       "Night Owl", "Jane", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetupRun r("7\n");
    r.first_run_keys = c.answers;
    r.run();
    ASSERT_EQ(r.status, 0);
    const screen::Screen& first = r.terminal.prompts().front();
    EXPECT_NE(row_showing(first, "A NEW BOARD"), 0);
    EXPECT_TRUE(r.showed("Everything else can stay as it is"));
    EXPECT_EQ(r.showed("two spaces"), c.refused);
    config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
    auto trimmed = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    EXPECT_EQ(trimmed(loaded.configuration.board_name), c.board);
    EXPECT_EQ(trimmed(loaded.configuration.sysop_name), c.sysop);
    // The menu follows the questions and says the configuration is new.
    EXPECT_TRUE(r.showed("A new configuration, with the standard settings"));
  }
}

}  // namespace
}  // namespace setup
