// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/description_text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Pairs of raw text and the one line it must become. Colour codes vanish without a gap, as they
// can stand inside a word, while cursor moves and line ends leave a single blank.
TEST(DescriptionText, CleanedToOneLine) {
  struct Case {
    const char* what;
    // A std::string, so that cases with a NUL can give their length and keep what follows it. Some
    // literals are split after a hex escape, because a next letter such as c would be read as one
    // more hex digit.
    std::string raw;
    std::string cleaned;
  } cases[] = {
      {"lines joined", "COOL GAME v1.0\r\nA fine game\r\n", "COOL GAME v1.0 A fine game"},
      {"blanks at the ends and runs of blanks", "   two   words  \r\n\r\n  \r\n  more\t\ttext ",
       "two words more text"},
      {"bare LF and LF CR line ends", "one\ntwo\n\rthree\r", "one two three"},
      {"colour codes inside a word", "\x1b[1;33mS\x1b[0;31mUPER\x1b[0m TOOL", "SUPER TOOL"},
      {"cursor moves stand between words", "\x1b[2J\x1b[1;1HHELLO\x1b[5CWORLD", "HELLO WORLD"},
      {"a lone escape goes alone, also before a letter",
       "A\x1b"
       "cB\x1b",
       "AcB"},
      {"an unfinished control sequence", "end\x1b[1;3", "end"},
      {"a window title ended by BEL", "\x1b]0;TITLE\aSPACE GAME", "SPACE GAME"},
      {"a window title ended by ESC \\", "SPACE\x1b]2;T I T L E\x1b\\GAME", "SPACEGAME"},
      {"a device control string", "A\x1bPq#0;2;0\x1b\\B", "AB"},
      {"an unfinished title", "GAME\x1b]0;never ended", "GAME"},
      {"control characters", std::string("BE\x07L\x7fL\x01S", 8), "BELLS"},
      {"a NUL is a blank", std::string("TWO\0WORDS\0\0", 11), "TWO WORDS"},
      {"pipe colour codes |00 to |23", "|15Space|07 |00War|23s |24 |7 ||12x",
       "Space Wars |24 |7 |x"},
      {"@X colour codes", "@X0FBright@X07 and @x0f @XZZ @X1", "Bright and @x0f @XZZ @X1"},
      {"Ctrl-Z ends the text", "real text\r\n\x1aSAUCE00 junk", "real text"},
      {"code page bytes stay", "\xc9\xcd\xbb Box \x80\xff", "\xc9\xcd\xbb Box \x80\xff"},
      {"UTF-8 into CP437",
       "\xef\xbb\xbf"
       "Caf\xc3\xa9 \xe2\x94\x80\xe2\x94\x80 \xc3\xbc \xe6\xbc\xa2",
       "Caf\x82 \xc4\xc4 \x81 ?"},
      {"text that is not UTF-8 stays as it is", "Caf\xc3\xa9 \x82", "Caf\xc3\xa9 \x82"},
      {"only blanks and codes", " \r\n\x1b[0m\t\r\n|07", ""},
  };
  // Two results that are easy to misread: in "||12x" only |12 is a code, so "|x" is left; and a
  // single byte that is not valid UTF-8 keeps the whole text unconverted, also the part that would
  // convert.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(archives::clean_description(c.raw), c.cleaned);
  }
}

// Empty lines are judged after cleaning, so a line of colour codes alone counts as empty. It is
// dropped at either end and kept in the middle. CR LF and LF CR each end one line, while LF LF
// leaves an empty line between.
TEST(DescriptionText, LinesKeepTheInnerEmptyLinesOnly) {
  struct Case {
    const char* what;
    std::string raw;
    Lines lines;
  } cases[] = {
      {"each line cleaned",
       "\x1b[1m  SPACE  GAME \x1b[0m\r\n\tfor two\r\n",
       {"SPACE GAME", "for two"}},
      {"empty lines at both ends dropped, inner ones kept",
       "\r\n \r\nfirst\r\n\r\n\x1b[0m\r\nlast\r\n\r\n  \r\n",
       {"first", "", "", "last"}},
      {"each kind of line end ends one line",
       "a\nb\rc\r\nd\n\re\n\nf",
       {"a", "b", "c", "d", "e", "", "f"}},
      {"a line of codes only is empty", "a\r\n|07@X0F\r\nb", {"a", "", "b"}},
      {"nothing but blanks", " \r\n\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(archives::description_lines(c.raw), c.lines);
  }
}

// The phrase must be the whole text, apart from case, brackets and punctuation around it. A longer
// text that contains or begins with such a phrase is a real description and must not be thrown
// away.
TEST(DescriptionText, PlaceholdersAreNoDescription) {
  for (const char* text :
       {"No ID File Found For This Archive File.", "NO ID FILE FOUND FOR THIS ARCHIVE FILE",
        "No description available.", "<no description>", "none", "NONE.", "(none)", "- none -",
        "no description available", "No FILE_ID.DIZ", "no file_id.diz found!", "No Description",
        "n/a", "N/A", "N.A.", "No DESC.SDI", "[No Description Available]"})
    EXPECT_TRUE(archives::is_placeholder(text)) << text;
  // The near misses: more words after the phrase, a word that merely begins like one, the phrase
  // twice, and texts with no words at all, the empty one included.
  for (const char* text :
       {"No ID File Found For This Archive File. Really, a game",
        "A game with no description available", "", "None of the above: a quiz game", "NA game",
        "Nonesuch", "\xc4\xc4\xc4", "-", "n/a n/a"})
    EXPECT_FALSE(archives::is_placeholder(text)) << text;
}

TEST(ShapedDescriptionLines, BlockLettersAndColumnsKeepTheirShape) {
  const struct {
    const char* what;
    std::string raw;
    // In the shaped form a TAB fills up to the next multiple of 8 columns: "  a.exe" is 7 wide and
    // gets one blank, "long.txt" is 8 wide and gets eight. A cursor move still becomes one blank,
    // whatever its distance.
    std::vector<std::string> squeezed, shaped;
  } cases[] = {
      {"block letters",
       "  \xdb\xdb   \xdb\xdb   PARTY '95\r\n  \xdb\xdb\xdb\xdb\xdb\xdb\xdb  demo\r\n",
       {"\xdb\xdb \xdb\xdb PARTY '95", "\xdb\xdb\xdb\xdb\xdb\xdb\xdb demo"},
       {"\xdb\xdb   \xdb\xdb   PARTY '95", "\xdb\xdb\xdb\xdb\xdb\xdb\xdb  demo"}},
      {"a column table with an indent beyond the smallest and TABs",
       "Name    Size\r\n  a.exe\t12\r\nlong.txt\t3   \r\n",
       {"Name Size", "a.exe 12", "long.txt 3"},
       {"Name    Size", "  a.exe 12", "long.txt        3"}},
      {"colours inside and a cursor move between",
       "\x1b[1mBIG\x1b[0m  GAME\x1b[5Cv2",
       {"BIG GAME v2"},
       {"BIG  GAME v2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(archives::description_lines(c.raw), c.squeezed) << c.what;
    EXPECT_EQ(archives::shaped_description_lines(c.raw), c.shaped) << c.what;
  }
}

}  // namespace
