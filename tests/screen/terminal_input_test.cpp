// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "screen/glyph_fallback.h"
#include "screen/key_input.h"
#include "screen/size_notice.h"

namespace screen {
namespace {

TEST(EscapeSequenceEnd, TellsWhereEachFormEnds) {
  struct Case {
    std::string after;
    bool complete;
    std::size_t length;
  } cases[] = {
      {"", false, 0},       {"[", false, 0}, {"[11", false, 0}, {"[11~", true, 4},
      {"[1;5A", true, 5},   {"[D", true, 2}, {"[[", false, 0},  {"[[A", true, 3},
      {"O", false, 0},      {"OP", true, 2}, {"O5P", true, 3},  {"x", true, 1},  // Alt and a letter
      {"[1\r", true, 2},     // a control byte ends it and is not part of it
      {"\x1b", true, 0},     // a second ESC is a key of its own
      {"[99~abc", true, 4},  // what follows is typed text
  };
  for (const Case& c : cases) {
    SequenceEnd end = escape_sequence_end(c.after);
    EXPECT_EQ(end.complete, c.complete) << c.after;
    if (c.complete) {
      EXPECT_EQ(end.length, c.length) << c.after;
    }
  }
}

struct LocaleScope {
  explicit LocaleScope(const char* name) : saved(std::setlocale(LC_CTYPE, nullptr)) {
    ok = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_CTYPE, saved.c_str()); }
  std::string saved;
  bool ok;
};

TEST(TypedCharacters, AssemblesUtf8AndRefusesWhatTheLocaleCannotHold) {
  using R = TypedCharacters::Result;
  {
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok);
    TypedCharacters t;
    EXPECT_EQ(t.add(0xC3), R::NeedMore);
    EXPECT_EQ(t.add(0xA9), R::Character);
    EXPECT_EQ(t.character(), L'\u00E9');
    EXPECT_EQ(t.add('a'), R::Character);
    EXPECT_EQ(t.add(0xA9), R::Invalid);  // a continuation with nothing to continue
    EXPECT_EQ(t.add('b'), R::Character);
    EXPECT_EQ(t.character(), L'b');
  }
  {
    LocaleScope plain("C");
    TypedCharacters t;
    EXPECT_EQ(t.add('a'), R::Character);
    R high = t.add(0xC3);
    // The C locale holds only ASCII characters: a high byte is never a character the code
    // page knows, whichever way the C library reads it.
    if (high == R::Character) {
      EXPECT_FALSE(t.character() >= 0xA0 && t.character() <= 0xFF);
    }
    EXPECT_NE(high, R::NeedMore);
  }
}

TEST(GlyphFallback, LinesComeFromTheLineDrawingSetAndLettersLoseTheirAccents) {
  struct Case {
    char32_t c;
    char line;
    char ascii;
  } cases[] = {
      {U'\u2500', 'q', '-'}, {U'\u2502', 'x', '|'}, {U'\u250C', 'l', '+'}, {U'\u2518', 'j', '+'},
      {U'\u253C', 'n', '+'}, {U'\u2550', 'q', '-'}, {U'\u2551', 'x', '|'}, {U'\u2554', 'l', '+'},
      {U'\u2557', 'k', '+'}, {U'\u255A', 'm', '+'}, {U'\u255D', 'j', '+'}, {U'\u2560', 't', '+'},
      {U'\u2563', 'u', '+'}, {U'\u2566', 'w', '+'}, {U'\u2569', 'v', '+'}, {U'\u256C', 'n', '+'},
      {U'\u2592', 'a', '#'}, {U'\u2588', '0', '#'}, {U'\u00B0', 'f', 'o'}, {U'\u2191', '-', '^'},
      {U'\u00E9', 0, 'e'},   {U'\u00C7', 0, 'C'},   {U'\u00FC', 0, 'u'},   {U'\u00FF', 0, 'y'},
      {U'\u00DF', 0, 's'},   {U'\u0436', 0, '?'},   {U'A', 0, 'A'},        {U' ', 0, ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_drawing_letter(c.c), c.line) << static_cast<unsigned>(c.c);
    EXPECT_EQ(ascii_stand_in(c.c), c.ascii) << static_cast<unsigned>(c.c);
  }
}

// The numbers of a notice, each run of digits as it stands on its line (the
// digit of a key name such as F1 is no number).
std::vector<std::string> numbers_in(const std::vector<std::string>& lines) {
  std::vector<std::string> numbers;
  for (const std::string& line : lines) {
    std::string run;
    char before_run = ' ';
    char previous = ' ';
    for (char c : line + ' ') {
      if (c >= '0' && c <= '9') {
        if (run.empty()) before_run = previous;
        run += c;
      } else if (!run.empty()) {
        if (before_run != 'F') numbers.push_back(run);
        run.clear();
      }
      previous = c;
    }
  }
  return numbers;
}

TEST(SizeNotice, FitsEveryWidthAndHeightWithoutBreakingANumber) {
  for (int columns : {2, 3, 7, 20, 33, 79, 200}) {
    for (int rows : {1, 3, 23}) {
      auto lines = size_notice(columns, rows);
      if (columns >= 7 || rows >= 3) {
        ASSERT_FALSE(lines.empty()) << columns << " x " << rows;
      }
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
      }
      for (const std::string& number : numbers_in(lines)) {
        EXPECT_TRUE(number == "80" || number == "24" || number == std::to_string(columns) ||
                    number == std::to_string(rows))
            << columns << " x " << rows << ": " << number;
      }
    }
  }
  EXPECT_EQ(size_notice(200, 23),
            std::vector<std::string>{
                "The QOR File Area Manager needs a terminal of at least 80 x 24; this one is 200 "
                "x 23. Please make it larger, or press F1 to end."});
  // One column short: the sizes stay whole on their lines.
  auto narrow = size_notice(79, 24);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0],
            "The QOR File Area Manager needs a terminal of at least 80 x 24; this one is");
  EXPECT_EQ(narrow[1], "79 x 24. Please make it larger, or press F1 to end.");
  auto at20 = size_notice(20, 24);
  std::string joined;
  for (const std::string& line : at20) joined += line + '|';
  EXPECT_NE(joined.find("80 x 24;"), std::string::npos) << joined;
  EXPECT_NE(joined.find("20 x 24."), std::string::npos) << joined;
  // Too narrow for a number: nothing rather than half of one.
  EXPECT_TRUE(size_notice(1, 24).empty());
  EXPECT_TRUE(size_notice(0, 0).empty());
}

}  // namespace
}  // namespace screen
