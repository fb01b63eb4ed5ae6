// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/description_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DescriptionText, CleanedToOneLine) {
  struct Case {
    const char* what;
    std::string raw;
    std::string cleaned;
  } cases[] = {
      {"lines joined", "COOL GAME v1.0\r\nA fine game\r\n", "COOL GAME v1.0 A fine game"},
      {"blanks at the ends and runs of blanks", "   two   words  \r\n\r\n  \r\n  more\t\ttext ",
       "two words more text"},
      {"bare LF and LF CR line ends", "one\ntwo\n\rthree\r", "one two three"},
      {"colour codes inside a word", "\x1b[1;33mS\x1b[0;31mUPER\x1b[0m TOOL", "SUPER TOOL"},
      {"cursor moves stand between words", "\x1b[2J\x1b[1;1HHELLO\x1b[5CWORLD", "HELLO WORLD"},
      {"a reset and a lone escape",
       "A\x1b"
       "cB\x1b",
       "A B"},
      {"an unfinished control sequence", "end\x1b[1;3", "end"},
      {"control characters", std::string("NU\0LL\x07 BE\x7fLL", 13), "NULL BELL"},
      {"Ctrl-Z ends the text", "real text\r\n\x1aSAUCE00 junk", "real text"},
      {"code page bytes stay", "\xc9\xcd\xbb Box \x80\xff", "\xc9\xcd\xbb Box \x80\xff"},
      {"only blanks and codes", " \r\n\x1b[0m\t\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(archives::clean_description(c.raw), c.cleaned);
  }
}

TEST(DescriptionText, PlaceholdersAreNoDescription) {
  for (const char* text : {"No ID File Found For This Archive File.",
                           "NO ID FILE FOUND FOR THIS ARCHIVE FILE", "No description available."})
    EXPECT_TRUE(archives::is_placeholder(text)) << text;
  for (const char* text : {"No ID File Found For This Archive File. Really, a game",
                           "A game with no description available", ""})
    EXPECT_FALSE(archives::is_placeholder(text)) << text;
}

}  // namespace
