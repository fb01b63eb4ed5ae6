// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/reply.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/scripted_terminal.h"

namespace screen {
namespace {

// Checks what becomes of typed input on two levels. field_reply and the yes checks work on
// finished text, while the ReadingReplies tests feed scripted keys to Console::read_typed, which
// edits and echoes them. The reply and the screen are compared separately, because an edit must
// take effect in both. In a script, braced names such as {BS} are single keys and a newline is
// Enter.
TEST(FieldReply, DropsLeadingBlanksAndStopsAtCommaOrClosingQuote) {
  // A quote counts only as the first character after the blanks: "a,b" c gives a,b with its comma,
  // while x "y" keeps its quotes.
  const struct {
    const char* typed;
    const char* field;
  } cases[] = {
      {"12abc", "12abc"},
      {"   3.6", "3.6"},
      {"\t\n x", "x"},
      {"", ""},
      {"a,b", "a"},
      {"\"a,b\" c", "a,b"},
      {"  \"quoted", "quoted"},
      {"x \"y\"", "x \"y\""},
      {"FOO.ZIP, more", "FOO.ZIP"},
      {"trailing  ", "trailing  "},
  };
  for (const auto& c : cases) EXPECT_EQ(field_reply(c.typed), c.field) << c.typed;
}

TEST(Yes, DeleteAndMoveWantExactlyYRecoveryTheFirstCharacter) {
  EXPECT_TRUE(is_exact_yes("Y"));
  EXPECT_TRUE(is_exact_yes("y"));
  EXPECT_FALSE(is_exact_yes("yes"));
  EXPECT_FALSE(is_exact_yes(""));
  EXPECT_TRUE(starts_with_yes("yes"));
  EXPECT_TRUE(starts_with_yes("Yx"));
  EXPECT_FALSE(starts_with_yes(" y"));
  EXPECT_FALSE(starts_with_yes(""));
}

struct Typed {
  std::string reply;
  std::string echoed;  // row 1 after the reply
};

Typed type(const std::string& script) {
  ScriptedTerminal terminal(script);
  Console con(terminal);
  // The prompt stands in front so that one backspace too many would show: {BS} on an empty reply
  // must leave Q? untouched.
  con.print("Q? ");
  Typed t;
  t.reply = con.read_typed();
  t.echoed = con.screen().row_trimmed(1);
  return t;
}

// LEFT erases like BS, and ESC empties the reply but reading goes on. F1 to F3 add one to three
// asterisks and end the reply without Enter, so 2{F1} gives 2*.
TEST(ReadingReplies, EditingKeysAndFunctionKeys) {
  const struct {
    const char* script;
    const char* reply;
    const char* echoed;
  } cases[] = {
      {"abc\n", "abc", "Q? abc"},
      {"abc{BS}d\n", "abd", "Q? abd"},
      {"abc{LEFT}{LEFT}\n", "a", "Q? a"},
      {"abc{ESC}x\n", "x", "Q? x"},
      {"{BS}\n", "", "Q?"},
      {"{F1}", "*", "Q? *"},
      {"2{F1}", "2*", "Q? 2*"},
      {"{F2}", "**", "Q? **"},
      {"x{F3}", "x***", "Q? x***"},
      {"\n", "", "Q?"},
  };
  for (const auto& c : cases) {
    Typed t = type(c.script);
    EXPECT_EQ(t.reply, c.reply) << c.script;
    EXPECT_EQ(t.echoed, c.echoed) << c.script;
  }
}

TEST(ReadingReplies, KeepsAt255CharactersAndEndsTheLine) {
  ScriptedTerminal terminal(std::string(300, 'k') + "\n");
  Console con(terminal);
  std::string reply = con.read_typed();
  // The 45 characters over the limit are dropped, yet Enter still ends the reply.
  EXPECT_EQ(reply, std::string(255, 'k'));
  // 255 characters fill rows 1 to 3 and 15 columns of row 4; Enter ends the line.
  EXPECT_EQ(con.screen().row_trimmed(4), std::string(15, 'k'));
  EXPECT_EQ(con.screen().row(), 5);
  EXPECT_EQ(con.screen().column(), 1);
}

TEST(ReadingReplies, BackspaceAcrossARowBoundaryErasesOnThePreviousRow) {
  ScriptedTerminal terminal(std::string("xy{BS}{BS}{BS}z\n"));
  Console con(terminal);
  // Only column 80 is left free, so x lands there and y on row 2. The third backspace finds the
  // reply empty and must not eat a dot.
  con.print(std::string(79, '.'));
  std::string reply = con.read_typed();
  EXPECT_EQ(reply, "z");
  EXPECT_EQ(con.screen().row_trimmed(1), std::string(79, '.') + "z");
  EXPECT_EQ(con.screen().row_trimmed(2), "");
}

// A reply that wraps off the last row scrolls the screen; what is erased
// after that is erased where the scroll has moved it.
TEST(ReadingReplies, BackspaceAfterTheReplyScrolledErasesWhereTheCharacterNowStands) {
  ScriptedTerminal terminal(std::string("xy{BS}{BS}z\n"));
  Console con(terminal);
  // On row 24 the x fills column 80 and scrolls the dots up to row 23 before the backspaces come.
  // The z wraps without a scroll, and Enter then scrolls once more.
  con.locate(24, 1);
  con.print(std::string(79, '.'));
  std::string reply = con.read_typed();
  EXPECT_EQ(reply, "z");
  // The scroll of the wrap and the one of the line end leave the row two up.
  EXPECT_EQ(con.screen().row_trimmed(22), std::string(79, '.') + "z");
  EXPECT_EQ(con.screen().row_trimmed(23), "");
  EXPECT_EQ(con.screen().row_trimmed(24), "");
}

TEST(ReadingReplies, EchoUsesTheColoursInForceAndThePromptIsCaptured) {
  ScriptedTerminal terminal("ab\n");
  Console con(terminal);
  con.set_colours(14, 1);
  con.print("Go..... ");
  con.read_typed();
  // The prompt takes 8 columns, so column 9 holds the echoed a.
  EXPECT_EQ(con.screen().cell(1, 9).attribute, make_attribute(14, 1));
  ASSERT_EQ(terminal.prompts().size(), 1u);
  // The capture is taken before a key is echoed, so ab is not in it.
  EXPECT_EQ(terminal.prompts()[0].row_trimmed(1), "Go.....");
}

}  // namespace
}  // namespace screen
