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

// The number a reply begins with, taken to a whole number (the rule of
// platform/text_number.h); 0 when it begins with none.
long long whole_number_reply(std::string_view reply);

// "Y" or "y" exactly (delete, move).
bool is_exact_yes(std::string_view reply);
// First character "Y" or "y" (recovery screens).
bool starts_with_yes(std::string_view reply);

}  // namespace screen
