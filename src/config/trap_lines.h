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
// Only the file's first 64 KiB are read; `cut`, when given, tells whether it
// went on past them.
TrapLines read_trap_lines(const std::string& host_path, bool* cut = nullptr);

// Writes the ten lines as they are; safely (complete or not at all), CR LF
// line ends.
void write_trap_lines(const std::string& host_path, const TrapLines& traps);

}  // namespace config
