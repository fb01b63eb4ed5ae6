// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks that upper_ascii and lower_ascii change only the 26 letters, using the characters just
// outside both ranges, such as @ and {, and bytes above 0x7F.
TEST(UpperAscii, OnlyTheLettersAToZChange) {
  EXPECT_EQ(upper_ascii("readme.txt"), "README.TXT");
  EXPECT_EQ(upper_ascii("a1-{z}\xE1\x84"), "A1-{Z}\xE1\x84");
  EXPECT_EQ(upper_ascii("`az{@AZ["), "`AZ{@AZ[");
  EXPECT_EQ(upper_ascii('\xE4'), '\xE4');
}

TEST(LowerAscii, OnlyTheLettersAToZChange) {
  EXPECT_EQ(lower_ascii("DIZ_LAYOUT=Lines"), "diz_layout=lines");
  EXPECT_EQ(lower_ascii("@AZ[`\x8E\xC4"), "@az[`\x8E\xC4");
}

}  // namespace
}  // namespace platform
