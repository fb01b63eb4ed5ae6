// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.TRP: up to ten line prefixes that a merge never lists as files.

#include <array>
#include <string>
#include <string_view>

namespace config {

inline constexpr std::string_view kTrapFile = "QORMGR.TRP";
inline constexpr std::string_view kNotUsed = "*** NOT USED ***";

using TrapLines = std::array<std::string, 10>;

// Creates the file empty when missing; a trap line the file has no line for is empty.
TrapLines read_trap_lines(const std::string& host_path);

}  // namespace config
