// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the mapping between code page bytes and Unicode in both directions, for CP437 with its
// drawn control bytes and for CP866, and that an unknown page name throws.
TEST(CodePage, Cp437BytesAndControlGlyphs) {
  CodePage cp("CP437");
  EXPECT_EQ(cp.to_unicode('A'), U'A');
  EXPECT_EQ(cp.to_unicode(0xB0), U'\u2591');
  EXPECT_EQ(cp.to_unicode(0xE1), U'\u00DF');
  EXPECT_EQ(cp.to_unicode(0x01), U'\u263A');
  EXPECT_EQ(cp.to_unicode(0x1B), U'\u2190');  // ESC is drawn, never sent
  EXPECT_EQ(cp.to_unicode(0x7F), U'\u2302');
  EXPECT_EQ(cp.from_unicode(U'\u00E9'), 0x82);
  // CP437 has no euro sign, so the result is empty rather than a substitute byte.
  EXPECT_EQ(cp.from_unicode(U'\u20AC'), std::nullopt);
  EXPECT_EQ(cp.to_utf8("\xB0"), "\u2591");
}

TEST(CodePage, OtherSingleByteCodePages) {
  CodePage cyrillic("CP866");
  EXPECT_EQ(cyrillic.to_unicode(0x80), U'\u0410');
  EXPECT_EQ(cyrillic.from_unicode(U'\u0410'), 0x80);
  EXPECT_THROW(CodePage("NO-SUCH-PAGE"), std::runtime_error);
}

}  // namespace
}  // namespace platform
