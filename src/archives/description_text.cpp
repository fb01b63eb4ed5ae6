// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/description_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/ascii.h"

namespace archives {

namespace {

constexpr char kEscape = 0x1b;
constexpr char kCtrlZ = 0x1a;

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The length of the control sequence ESC [ parameters intermediates final at
// text[i] (an unfinished one ends with the text).
std::size_t control_sequence_length(std::string_view text, std::size_t i) {
  std::size_t j = i + 2;
  while (j < text.size() && text[j] >= 0x30 && text[j] <= 0x3f) ++j;
  while (j < text.size() && text[j] >= 0x20 && text[j] <= 0x2f) ++j;
  if (j < text.size() && text[j] >= 0x40 && text[j] <= 0x7e) ++j;
  return j - i;
}

// The length of a string sequence (an operating system command ESC ] such
// as a window title, and ESC P, ESC X, ESC ^, ESC _) at text[i], to its BEL
// or ESC \ end; an unfinished one ends with the text.
std::size_t string_sequence_length(std::string_view text, std::size_t i) {
  for (std::size_t j = i + 2; j < text.size(); ++j) {
    if (text[j] == '\a') return j + 1 - i;
    if (text[j] == kEscape && j + 1 < text.size() && text[j + 1] == '\\') return j + 2 - i;
  }
  return text.size() - i;
}

bool opens_string_sequence(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// The length of a colour code of board software at text[i]: "|00" to "|23",
// or "@X" and two hex digits; 0 when there is none.
std::size_t colour_code_length(std::string_view text, std::size_t i) {
  if (text[i] == '|' && i + 2 < text.size() && is_digit(text[i + 1]) && is_digit(text[i + 2]) &&
      (text[i + 1] - '0') * 10 + (text[i + 2] - '0') <= 23)
    return 3;
  if (text[i] == '@' && i + 3 < text.size() && text[i + 1] == 'X' && is_hex(text[i + 2]) &&
      is_hex(text[i + 3]))
    return 4;
  return 0;
}

// How a cleaned line keeps its blanks.
enum class Blanks { Squeezed, Kept };

std::string clean_line(std::string_view line, Blanks blanks = Blanks::Squeezed) {
  std::string out;
  std::size_t pending_blank = 0;  // the blanks since the last kept character, as columns
  auto add_blanks = [&](std::size_t columns) {
    pending_blank = blanks == Blanks::Kept ? pending_blank + columns : 1;
  };
  // The column the next character would stand in, blanks included.
  auto column = [&] { return out.size() + (blanks == Blanks::Kept ? pending_blank : 0); };
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == kEscape) {
      if (i + 1 < line.size() && line[i + 1] == '[') {
        const std::size_t n = control_sequence_length(line, i);
        // A colour change may sit inside a word; cursor moves and clears
        // stand between words.
        if (line[i + n - 1] != 'm' && pending_blank == 0) add_blanks(1);
        i += n;
      } else if (i + 1 < line.size() && opens_string_sequence(line[i + 1])) {
        i += string_sequence_length(line, i);
      } else {
        ++i;
      }
      continue;
    }
    if (const std::size_t n = colour_code_length(line, i)) {
      i += n;
      continue;
    }
    ++i;
    if (c == ' ' || c == '\0') {
      add_blanks(1);
      continue;
    }
    if (c == '\t') {
      add_blanks(8 - column() % 8);
      continue;
    }
    if (is_control(static_cast<unsigned char>(c))) continue;
    if (blanks == Blanks::Kept)
      out.append(pending_blank, ' ');
    else if (pending_blank && !out.empty())
      out += ' ';
    pending_blank = 0;
    out += c;
  }
  return out;
}

// The text in words of small letters and digits for comparing placeholders:
// "_", ".", "/" and "'" join, every other mark parts words.
std::string placeholder_form(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '_' || c == '.' || c == '/' || c == '\'') continue;
    if (std::isalnum(u) && u < 0x80) {
      c = platform::lower_ascii(c);
    } else if (u < 0x80) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

}  // namespace

namespace {

std::vector<std::string> cleaned_lines(std::string_view raw, const std::string& code_page,
                                       Blanks blanks) {
  raw = raw.substr(0, raw.find(kCtrlZ));
  const std::string text = in_code_page(raw, code_page);
  std::vector<std::string> lines;
  std::size_t kept = 0;  // the lines up to the last one with text
  for (std::size_t i = 0; i <= text.size();) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    std::string line = clean_line(std::string_view(text).substr(i, end - i), blanks);
    if (!line.empty() || !lines.empty()) lines.push_back(std::move(line));
    if (!lines.empty() && !lines.back().empty()) kept = lines.size();
    if (end == text.size()) break;
    // CR LF, LF CR and a lone CR or LF each end one line.
    i = end + 1;
    if (i < text.size() && (text[i] == '\r' || text[i] == '\n') && text[i] != text[end]) ++i;
  }
  lines.resize(kept);
  return lines;
}

}  // namespace

std::vector<std::string> description_lines(std::string_view raw, const std::string& code_page) {
  return cleaned_lines(raw, code_page, Blanks::Squeezed);
}

std::vector<std::string> shaped_description_lines(std::string_view raw,
                                                  const std::string& code_page) {
  std::vector<std::string> lines = cleaned_lines(raw, code_page, Blanks::Kept);
  std::size_t indent = std::string::npos;
  for (const std::string& line : lines)
    if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
  if (indent == std::string::npos) return lines;
  for (std::string& line : lines)
    if (!line.empty()) line.erase(0, indent);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

std::string clean_description(std::string_view raw, const std::string& code_page) {
  return joined(description_lines(raw, code_page));
}

bool is_placeholder(std::string_view cleaned) {
  static constexpr std::array<std::string_view, 20> kPlaceholders = {
      "no id file found for this archive file",
      "no id file found",
      "no description available",
      "no description found",
      "no description given",
      "no description provided",
      "no description",
      "no desc",
      "description not available",
      "no fileiddiz",
      "no fileiddiz found",
      "no fileiddiz available",
      "no diz",
      "no diz found",
      "no descsdi",
      "no info",
      "none",
      "none given",
      "na",
      "not available",
  };
  const std::string form = placeholder_form(cleaned);
  return std::find(kPlaceholders.begin(), kPlaceholders.end(), form) != kPlaceholders.end();
}

}  // namespace archives
