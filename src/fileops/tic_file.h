// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TIC file, the control file that comes with each file of a file echo:
// lines of a keyword and its value ("Area GAMESECHO", "File DOOM.ZIP",
// "Crc 1A2B3C4D"), the keywords in any case, lines ended by CR LF or LF.
// Keywords the reader does not know are passed over; Ldesc, Path, Seenby and
// Replaces may come many times, the others once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileops {

struct TicFile {
  std::string area;       // the file echo's tag
  std::string file;       // the file's name
  std::string long_name;  // Lfile, else Fullname
  std::string desc;
  std::vector<std::string> ldesc;
  std::vector<std::string> replaces;
  std::string from;  // the sending system's address
  std::string origin;
  std::string pw;
  std::optional<std::uint64_t> size;
  std::optional<std::uint32_t> crc;
};

struct TicRead {
  std::optional<TicFile> tic;  // set when the file reads as a TIC
  std::string fault;           // else why not: "no File line", "Area given twice", ...
};

// The largest TIC file read: a TIC of many Path and Seenby lines stays far below.
inline constexpr std::size_t kMaxTicBytes = 256 * 1024;

TicRead read_tic(std::string_view text);

// Whether the name is a plain file name: not empty, no folder, drive or
// "..", no control byte, not hidden (a leading dot).
bool is_plain_file_name(std::string_view name);

}  // namespace fileops
