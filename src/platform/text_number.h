// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number a text begins with, as a typed reply and a line of QORMGR.TAG
// are read: leading blanks skipped, then sign, digits, fraction and exponent,
// taken to the nearest whole number.

#include <string_view>

namespace platform {

// The number at the start of the text after leading spaces, tabs and line
// feeds (sign, digits, fraction, exponent); 0 when there is none.
double numeric_value(std::string_view text);

// Nearest whole number, an exact half going to the even neighbour.
long long whole_number(double value);

// The text's numeric value, taken to a whole number.
long long leading_whole_number(std::string_view text);

}  // namespace platform
