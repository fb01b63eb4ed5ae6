// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the interpreter's commands share: the words of a command, DOS wildcard
// patterns, and the resolution of path arguments into host paths or the DOS
// message that explains why there is none.

#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_names.h"

namespace dos {

inline constexpr std::string_view kCrLf = "\r\n";

// A message line as DOS prints it.
inline std::string message_line(std::string_view text) {
  return std::string(text) + std::string(kCrLf);
}

// The message DOS gives for a file that cannot be written: the disk full,
// write-protected, access denied, or a write fault of another kind.
std::string fault_message(int dos_code);

std::string trim(std::string_view s);
bool has_wildcard(std::string_view s);
std::string right(std::string_view s, std::size_t width);
std::string left(std::string_view s, std::size_t width);

// A DOS wildcard pattern in its 8 + 3 form: '*' fills the rest of its part with '?'.
struct Pattern {
  std::string base, ext;
};

Pattern make_pattern(std::string_view text);
bool matches(const Pattern& p, const platform::DosName& name);

bool is_directory(const std::string& host);

// The host path of a DOS path, or the DOS message when there is none: a wrong
// drive, or a path that names no one host entry (a control byte in it, or a
// component that two host entries answer to).
struct Resolved {
  std::string host;
  std::string message;       // empty when resolved
  bool unreachable = false;  // the path names no one host entry
};

Resolved resolve_or_message(std::string_view dos);

// Splits a DOS path into its directory part and its last component.
std::pair<std::string, std::string> split_last(std::string_view dos);

// The host directory of a path's directory part ("." for none), or a message.
std::string host_of_directory_part(const std::string& dir_part, std::string& message);

// A file argument: the host path, or a DOS message. A hidden host file, or a
// name that no one host file answers to, is not found.
struct FileArg {
  std::string host;
  std::string message;
  bool not_found = false;  // the directory exists, the name reaches no one file
};

FileArg file_argument(const std::string& dos);

}  // namespace dos
