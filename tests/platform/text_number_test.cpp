// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace platform {
namespace {

// Checks how numbers are taken from the start of typed text: numeric_value gives a double,
// whole_number rounds a double to an integer, and leading_whole_number gives the rounded integer
// straight from text. Text that starts with no number gives 0. The last test changes the numeric
// locale of the whole process and puts it back before its final checks.
TEST(NumericValue, TakesTheNumberAtTheStart) {
  const struct {
    const char* reply;
    double value;
  } cases[] = {
      {"12abc", 12}, {" 3.6", 3.6}, {"abc", 0},     {"", 0},       {"2*", 2},    {"-4", -4},
      {"+5", 5},     {".5", 0.5},   {"1e2", 100},   {"1e", 1},     {"\t 7", 7},  {"- 3", 0},
      {"*", 0},      {"**", 0},     {"2.5.1", 2.5}, {"1E+1x", 10}, {"00009", 9},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.reply), c.value) << c.reply;
}

// Adding 0.5 and cutting off the fraction would fail here: 2.5 would give 3 and 8.5 would give 9.
TEST(WholeNumber, ExactHalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    long long whole;
  } cases[] = {{2.5, 2},  {3.5, 4},   {8.5, 8},   {9.5, 10},  {0.6, 1},   {0.5, 0},   {3.6, 4},
               {2.49, 2}, {-2.5, -2}, {-3.5, -4}, {-0.6, -1}, {24.5, 24}, {17.5, 18}, {5.5, 6}};
  for (const auto& c : cases) EXPECT_EQ(whole_number(c.value), c.whole) << c.value;
}

TEST(LeadingWholeNumber, HugeAndTinyNumbersStayInRange) {
  // Results are held to 9e18 either way, just inside the long long range of about 9.22e18, because
  // converting a larger or infinite double is undefined.
  EXPECT_EQ(leading_whole_number("1e999"), 9000000000000000000LL);
  EXPECT_EQ(leading_whole_number("-1e999"), -9000000000000000000LL);
  EXPECT_EQ(leading_whole_number("1e-999"), 0);
  EXPECT_EQ(leading_whole_number("3.6 spacing"), 4);
}

// The programs take the sysop's locale; one whose decimal mark is a comma
// must not make "3.6" read as 3. The locale is built for the test when the
// machine has none installed.
TEST(NumericValue, ThePointIsTheDecimalMarkInEveryLocale) {
  // Copied into a string because a later setlocale call may overwrite what the returned pointer
  // refers to.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  testing_support::TempDir dir(false);
  testing_support::ScopedEnv locpath("LOCPATH", nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    const std::string made = dir / "de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !testing_support::exists(made))
      GTEST_SKIP() << "no locale with a comma as its decimal mark: de_DE is neither installed "
                      "nor can localedef build it";
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
  }
  // Makes sure the comma is in force; under a locale with a point the checks below would prove
  // nothing.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  const double value = numeric_value("3.6");
  const long long whole = leading_whole_number("2.5e1");
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_DOUBLE_EQ(value, 3.6);
  EXPECT_EQ(whole, 25);
}

}  // namespace
}  // namespace platform
