// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the setup screens: help lines, warnings and the menu's notes.

#include <gtest/gtest.h>

#include "config/trap_lines.h"
#include "setup/field_screen.h"
#include "setup/setup_run.h"

namespace setup {
namespace {

using testing_support::read_file;
using testing_support::write_file;

// Checks word wrapping directly, then drives the setup program through SetupRun with scripted keys
// and looks at the captured prompt screens and the written trap file. Each run gets a new
// SetupRun, and so a board directory of its own. Its run() puts the first run's keys before the
// script when QORMGR.DAT is absent or empty, so a file that should count has to be written between
// construction and run().
TEST(WrappedLines, BreakAtSpacesAndCutOnlyWordsLongerThanALine) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"exactly10!", 10, {"exactly10!"}},
      {"one two three", 7, {"one two", "three"}},
      // The run of spaces at a break goes; one inside a line stays.
      {"a;  b c;    d", 6, {"a;  b", "c;", "d"}},
      {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
      {"ends in spaces   ", 8, {"ends in", "spaces"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapped_lines(c.text, c.width), c.lines);
  }
}

TEST(SetupTexts, AFieldsHelpWrapsAtAWordBoundary) {
  SetupRun r("1\n1\n{F1}{F1}9\n");
  r.run();
  // The fourth screen is read next, so with fewer the test has to stop here and not index past the
  // end.
  ASSERT_GE(r.terminal.prompts().size(), 4u);
  const screen::Screen& s = r.terminal.prompts()[3];
  // The label's row is searched for, not assumed; the wrapped rest and the prompt are then
  // expected one and two rows below it.
  int row = 1;
  while (row < 24 && s.row_text(row).rfind("Area order:", 0) != 0) ++row;
  EXPECT_EQ(s.row_trimmed(row),
            "Area order: Y: assigned areas only, by name;  N: every area in record order;");
  EXPECT_EQ(s.row_trimmed(row + 1), "S: every area, by name.");
  EXPECT_EQ(s.row_text(row + 2).rfind("New value", 0), 0u);
}

TEST(SetupTexts, ATrapLineInSmallLettersIsKeptWithAWarning) {
  const std::string warning = "This trap line holds small letters.";
  struct Case {
    std::string script;
    bool warned;
    std::string first_trap;
  };
  // The case that warns has one more Enter after its trap text. The keys_left() check below fails
  // when a script holds keys that the program did not read.
  const Case cases[] = {
      {"6\n1\nfiles.bak\n\n{F1}7\n", true, "files.bak"},
      {"6\n1\nFILES.BAK\n{F1}7\n", false, "FILES.BAK"},
      {"6\n1\n---- 1998\n{F1}7\n", false, "---- 1998"},
      // Tags are compared with descriptions, which hold small letters.
      {"5\n1\nuploaded by\n{F1}7\n", false, std::string(config::kNotUsed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SetupRun r(c.script);
    r.run();
    EXPECT_EQ(r.showed(warning), c.warned);
    // Two bytes more than the text take in the CR LF, so a longer line that merely starts with it
    // fails: "files.bak" compares 11 bytes.
    EXPECT_EQ(read_file(r.dir / "QORMGR.TRP").substr(0, c.first_trap.size() + 2),
              c.first_trap + "\r\n");
    EXPECT_FALSE(r.terminal.keys_left());
  }
}

TEST(SetupTexts, ANewConfigurationIsCalledNewAlsoWhenTheManagerMadeItEmpty) {
  for (bool empty_file_exists : {false, true}) {
    SCOPED_TRACE(empty_file_exists);
    SetupRun r("9\n");
    if (empty_file_exists) write_file(r.dir / "QORMGR.DAT", "");
    r.run();
    EXPECT_TRUE(r.showed("A new configuration, with the standard settings: 7 or 8 saves it."));
    EXPECT_FALSE(r.showed("nothing is written"));
  }
}

}  // namespace
}  // namespace setup
