// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

namespace {

// Two tables of literal cases check a test for well-formed UTF-8 that holds at least one character
// past ASCII, and a conversion of UTF-8 into a named code page.
TEST(Utf8Text, WhatIsUtf8BeyondAscii) {
  const struct {
    const char* text;
    bool beyond;
  } cases[] = {
      {"plain", false},
      {"", false},
      {"Caf\xC3\xA9", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"Caf\xE9", false},           // a Latin-1 byte: no UTF-8
      {"\xC0\x80", false},          // overlong
      {"\xE0\x80\x80", false},      // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE2\x82", false},          // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(platform::is_utf8_beyond_ascii(c.text), c.beyond) << c.text;
}

TEST(Utf8Text, WrittenInACodePage) {
  const struct {
    const char* text;
    const char* code_page;
    const char* written;
  } cases[] = {
      {"Caf\xC3\xA9", "CP437", "Caf\x82"},
      {"Caf\xC3\xA9", "CP850", "Caf\x82"},
      {"\xE2\x82\xAC 5", "CP437", "EUR 5"},
      {"\xE4\xB8\xAD!", "CP437", "?!"},  // no stand-in
      {"a\xFF"
       "b",
       "CP437", "a?b"},  // no UTF-8: one "?" a byte
      {"plain", "CP437", "plain"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> written = platform::utf8_in_code_page(c.text, c.code_page);
    // This has to stop the test rather than note a failure, because the line below dereferences
    // the optional.
    ASSERT_TRUE(written.has_value()) << c.text;
    EXPECT_EQ(*written, c.written) << c.text << " in " << c.code_page;
  }
  // An unknown page gives no value at all, whereas a character the page lacks still gives a text,
  // with "?" in its place.
  EXPECT_FALSE(platform::utf8_in_code_page("x", "NO-SUCH-PAGE").has_value());
}

}  // namespace
