// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the board's code page as the page of its files holds them.

#include "batch/html_text.h"

#include <gtest/gtest.h>

#include "batch/html_page.h"

namespace {

// Checks how text in the board's code page becomes text for an HTML page, and how sizes are
// written with grouped digits. A table gives exact results for markup, code page letters and
// control bytes; two wider tests then try odd bytes at each position of longer texts and all 256
// byte values alone.
TEST(HtmlText, EscapedAndConvertedByteForByte) {
  const platform::CodePage cp437("CP437"), cp850("CP850");
  struct Case {
    const char* what;
    const platform::CodePage& code_page;
    std::string bytes;
    std::string html;
  } cases[] = {
      {"plain text stays", cp437, "FOO.ZIP A game", "FOO.ZIP A game"},
      {"markup characters", cp437, "<script>alert('x')</script> & \"q\"",
       "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"},
      {"an entity as written is text", cp437, "&amp;", "&amp;amp;"},
      {"CP437 letters and box lines", cp437, "Caf\x82 \x9c\xc9\xcd\xbb", "Café £╔═╗"},
      {"the same bytes in CP850", cp850, "\x82\x9b", "éø"},
      {"control bytes as their glyphs, TAB as a space", cp437, "a\x01\tb\x7f\x1b", "a☺ b⌂←"},
      {"a NUL byte", cp437, std::string("x\0y", 3), "x y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(batch::HtmlText(c.code_page)(c.bytes), c.html);
  }
}

// Long runs of plain text are passed many bytes at a time: wherever an odd
// byte stands in them, the text is what its bytes give one by one.
TEST(HtmlText, ALongTextIsItsBytesOneByOne) {
  const batch::HtmlText text(platform::CodePage("CP437"));
  // The NUL is added separately, as the literal is taken with a length of ten bytes.
  const std::string odd = std::string("&<>\"'\x7f\x80\xff\t\x1f", 10) + std::string(1, '\0');
  // The lengths lie at and around multiples of eight, where a step of many bytes would begin or
  // end.
  for (std::size_t length : {7u, 8u, 15u, 16u, 17u, 31u, 33u, 64u})
    for (std::size_t at = 0; at < length; ++at)
      for (char c : odd) {
        std::string bytes(length, 'a');
        bytes[at] = c;
        std::string one_by_one;
        // The expected text comes from the same converter, so this proves only that length and
        // position make no difference.
        for (char b : bytes) one_by_one += text(std::string(1, b));
        ASSERT_EQ(text(bytes), one_by_one) << "length " << length << ", at " << at;
      }
}

TEST(HtmlText, EveryByteGivesTextAPageMayHold) {
  const batch::HtmlText text(platform::CodePage("CP437"));
  for (int b = 0; b < 256; ++b) {
    std::string out = text(std::string(1, static_cast<char>(b)));
    SCOPED_TRACE(b);
    ASSERT_FALSE(out.empty());
    // As unsigned values, the bytes of UTF-8 letters are 0x80 or more and pass.
    for (unsigned char c : out) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << out;
    EXPECT_EQ(out.find_first_of("<>\"'"), std::string::npos);
  }
}

TEST(HtmlText, SizesWithTheirDigitsGrouped) {
  // 999 and 100000 show that no comma is put before the first group.
  const std::pair<unsigned long long, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(batch::grouped_digits(n), text);
}

}  // namespace
