// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/dos_name_key.h"

#include "platform/dos_names.h"

namespace descriptions {

namespace {

// Reduces the name in an entry line to a key that compares equal for equal DOS names. entry_name
// cuts the name out as a view into the line, so the line must outlive it. dos_name_key takes such
// a name and folds it to one form, by itself when the shape is already 8.3 and through
// platform::short_name otherwise.
bool is_blank_or_line_end(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string_view entry_name(std::string_view line) {
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    // Without a closing quote find gives npos, and substr then takes all that is left, spaces
    // included.
    return line.substr(0, line.find('"'));
  }
  std::size_t end = 0;
  while (end < line.size() && !is_blank_or_line_end(line[end])) ++end;
  return line.substr(0, end);
}

namespace {

// Whether the name is an 8.3 name already, in any case: most entries' names
// are, and their key needs no look at the host's rules.
bool plain_short_shape(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::size_t base = dot == std::string_view::npos ? name.size() : dot;
  if (base == 0 || base > 8) return false;
  if (dot != std::string_view::npos && (name.size() - dot - 1 > 3)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool letter_or_digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter_or_digit && c != '_' && c != '-' && !(c == '.' && i == dot)) return false;
  }
  return true;
}

}  // namespace

std::string dos_name_key(std::string_view name) {
  std::string key;
  if (plain_short_shape(name)) {
    key.assign(name);
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  } else {
    key = platform::short_name(name).text();
  }
  // An empty extension passes the shape test, so "readme." arrives here as "README." and leaves as
  // "README", the same key as "readme".
  if (!key.empty() && key.back() == '.') key.pop_back();
  return key;
}

bool is_name_alone(std::string_view line) {
  if (line.empty()) return false;
  for (char c : line)
    if (is_blank_or_line_end(c)) return false;
  return true;
}

}  // namespace descriptions
