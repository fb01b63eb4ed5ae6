// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/tic_file.h"

#include <charconv>

#include "platform/ascii.h"

namespace fileops {

namespace {

// The result is a view into the caller's text, so it lives only as long as that text. A CR is
// taken off the end alone: read_tic splits at LF, which leaves the CR of a CR LF pair there.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The whole string must be digits: "12k" stops from_chars before the end, a sign or a blank fails
// at once, and a number past 64 bits comes back as an error, so each of these gives nothing.
std::optional<std::uint64_t> decimal(std::string_view s) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

// from_chars takes no "0x" itself, so the prefix goes first; "0x" alone keeps it and fails at the
// x. With at most eight digits left the value fits 32 bits, and "1A2B" is read as 00001A2B.
std::optional<std::uint32_t> hex_crc(std::string_view s) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name.front() == '.' || name == "..") return false;
  for (char c : name) {
    // Where char is signed, bytes from 128 up would be negative and count as control bytes without
    // this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

TicRead read_tic(std::string_view text) {
  if (text.size() > kMaxTicBytes) return {std::nullopt, "the TIC file is too large"};
  TicFile tic;
  bool have_area = false, have_file = false, have_desc = false, have_size = false, have_crc = false;
  // Marks a keyword as seen and returns an empty string the first time, the fault after that. The
  // mark is set even when the value is empty.
  auto once = [](bool& seen, const char* keyword) -> std::string {
    if (seen) return std::string(keyword) + " given twice";
    seen = true;
    return {};
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF is still read: the rest is then taken whole, which also ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = trimmed(line);
    if (line.empty()) continue;
    std::size_t blank = 0;
    while (blank < line.size() && line[blank] != ' ' && line[blank] != '\t') ++blank;
    const std::string keyword = platform::lower_ascii(line.substr(0, blank));
    const std::string value(trimmed(line.substr(blank)));
    std::string fault;
    if (keyword == "area") {
      fault = once(have_area, "Area");
      tic.area = value;
    } else if (keyword == "file") {
      fault = once(have_file, "File");
      tic.file = value;
    } else if (keyword == "lfile") {
      tic.long_name = value;
    } else if (keyword == "fullname") {
      // Lfile wins in either order: it overwrites a Fullname read earlier, and a Fullname after it
      // fills only an empty name.
      if (tic.long_name.empty()) tic.long_name = value;
    } else if (keyword == "desc") {
      fault = once(have_desc, "Desc");
      tic.desc = value;
    } else if (keyword == "ldesc") {
      tic.ldesc.push_back(value);
    } else if (keyword == "replaces") {
      if (!value.empty()) tic.replaces.push_back(value);
    } else if (keyword == "from") {
      tic.from = value;
    } else if (keyword == "origin") {
      tic.origin = value;
    } else if (keyword == "pw") {
      tic.pw = value;
    } else if (keyword == "size") {
      fault = once(have_size, "Size");
      tic.size = decimal(value);
      // A bad number replaces a "given twice" fault from the line above.
      if (!tic.size) fault = "Size " + value + " is no number";
    } else if (keyword == "crc") {
      fault = once(have_crc, "Crc");
      tic.crc = hex_crc(value);
      if (!tic.crc) fault = "Crc " + value + " is no CRC-32";
    }
    // The first faulty line ends the reading, and nothing read so far is handed out.
    if (!fault.empty()) return {std::nullopt, fault};
  }
  if (!have_area || tic.area.empty()) return {std::nullopt, "no Area line"};
  if (!have_file || tic.file.empty()) return {std::nullopt, "no File line"};
  return {tic, {}};
}

}  // namespace fileops
