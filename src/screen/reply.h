// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading typed replies: the reply rules every prompt follows.

#include <string>
#include <string_view>

namespace screen {

inline constexpr std::size_t kMaxReply = 255;

// The texts F1, F2 and F3 type (followed by Enter).
inline constexpr std::string_view kF1Text = "*";
inline constexpr std::string_view kF2Text = "**";
inline constexpr std::string_view kF3Text = "***";

// Leading spaces, tabs and line feeds dropped; a leading double quote takes
// the text up to the next one; otherwise the text up to the first comma.
std::string field_reply(std::string_view typed);

// The number at the start of the reply after leading spaces, tabs and line
// feeds (sign, digits, fraction, exponent); 0 when there is none.
double numeric_value(std::string_view reply);

// Nearest whole number, an exact half going to the even neighbour.
long long whole_number(double value);

// Numeric value of a reply, taken to a whole number.
long long whole_number_reply(std::string_view reply);

// "Y" or "y" exactly (delete, move).
bool is_exact_yes(std::string_view reply);
// First character "Y" or "y" (recovery screens).
bool starts_with_yes(std::string_view reply);

}  // namespace screen
