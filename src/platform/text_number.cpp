// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_number.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform {

namespace {

// Reads the number at the front of a text and rounds it to a whole number. numeric_value copies
// only the characters it accepts into a string for strtod, which therefore never sees forms such
// as "inf" or hexadecimal. whole_number then limits the range before it casts. Neither reports an
// error.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The number is read with a point as its decimal mark whatever locale the
// program runs in: under one with a comma, strtod would stop at the point.
double point_decimal(const std::string& number) {
  // Made once, on the first call, and kept for the life of the program.
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  return c_locale ? ::strtod_l(number.c_str(), nullptr, c_locale)
                  : std::strtod(number.c_str(), nullptr);
}

}  // namespace

double numeric_value(std::string_view text) {
  std::string_view s = text;
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while "-" and "." give
  // 0.
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) number += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && is_digit(s[i])) number += s[i++], ++digits;
  }
  if (digits == 0) return 0.0;
  // A D exponent is rewritten with "e", the letter strtod knows: "1D3" gives 1000. Without digits
  // the exponent is dropped, so "12e+" gives 12.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    std::size_t exp_digits = 0;
    while (j < s.size() && is_digit(s[j])) exponent += s[j++], ++exp_digits;
    if (exp_digits > 0) number += exponent;
  }
  double value = point_decimal(number);
  // A huge exponent makes strtod return infinity; the largest finite double stands in for it.
  if (!std::isfinite(value))
    return value < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  return value;
}

long long whole_number(double value) {
  // Just under the long long range of about 9.22e18, beyond which the cast would be undefined.
  constexpr double kLimit = 9.0e18;
  if (value >= kLimit) return static_cast<long long>(kLimit);
  if (value <= -kLimit) return -static_cast<long long>(kLimit);
  // floor rounds down for negatives too: -2.5 gives base -3 and diff 0.5, and the odd base moves
  // up to -2. 2.5 stays at 2.
  double floor = std::floor(value);
  double diff = value - floor;
  long long base = static_cast<long long>(floor);
  if (diff > 0.5) return base + 1;
  if (diff < 0.5) return base;
  return (base % 2 == 0) ? base : base + 1;
}

long long leading_whole_number(std::string_view text) {
  return whole_number(numeric_value(text));
}

}  // namespace platform
