// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/description_text.h"

#include <array>

namespace archives {

namespace {

constexpr char kEscape = 0x1b;
constexpr char kCtrlZ = 0x1a;

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// The length of the escape sequence at text[i] (text[i] is ESC): a control
// sequence ESC [ parameters intermediates final, or ESC and one character.
std::size_t escape_length(std::string_view text, std::size_t i) {
  std::size_t j = i + 1;
  if (j >= text.size()) return 1;
  if (text[j] != '[') return static_cast<unsigned char>(text[j]) >= 0x40 ? 2 : 1;
  ++j;
  while (j < text.size() && text[j] >= 0x30 && text[j] <= 0x3f) ++j;
  while (j < text.size() && text[j] >= 0x20 && text[j] <= 0x2f) ++j;
  if (j < text.size() && text[j] >= 0x40 && text[j] <= 0x7e) ++j;
  return j - i;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

std::string clean_description(std::string_view raw) {
  std::string out;
  bool pending_blank = false;  // a blank or line end since the last kept character
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == kCtrlZ) break;
    if (c == kEscape) {
      const std::size_t n = escape_length(raw, i);
      // A colour change may sit inside a word; cursor moves and clears stand
      // between words.
      if (raw[i + n - 1] != 'm') pending_blank = true;
      i += n;
      continue;
    }
    ++i;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      pending_blank = true;
      continue;
    }
    if (is_control(static_cast<unsigned char>(c))) continue;
    if (pending_blank && !out.empty()) out += ' ';
    pending_blank = false;
    out += c;
  }
  return out;
}

bool is_placeholder(std::string_view cleaned) {
  static constexpr std::array<std::string_view, 6> kPlaceholders = {
      "No ID File Found For This Archive File",
      "No description available",
      "No description",
      "No FILE_ID.DIZ",
      "No FILE_ID.DIZ found",
      "Description not available",
  };
  while (!cleaned.empty() && cleaned.back() == '.') cleaned.remove_suffix(1);
  for (std::string_view p : kPlaceholders)
    if (same_ignoring_case(cleaned, p)) return true;
  return false;
}

}  // namespace archives
