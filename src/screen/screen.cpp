// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/screen.h"

namespace screen {

// Keeps a grid of character cells with one cursor and one current attribute, and packs colours
// into attribute bytes. Printed text passes through put, which writes at the cursor and leaves a
// full row through advance_row, where scrolling happens. The cursor stays within rows 1 to 24 and
// columns 1 to 80, so put can index the cells without a check.
Attribute make_attribute(int foreground, int background) {
  int blink = (foreground & 16) ? 0x80 : 0;
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94.
  return static_cast<Attribute>(blink | ((background & 7) << 4) | (foreground & 15));
}

int foreground_of(Attribute a) {
  return a & 15;
}
int background_of(Attribute a) {
  return (a >> 4) & 7;
}
bool blinks(Attribute a) {
  return (a & 0x80) != 0;
}

Screen::Screen() {
  clear();
}

void Screen::clear() {
  for (auto& row : cells_)
    for (Cell& c : row) c = Cell{' ', attribute_};
  row_ = 1;
  column_ = 1;
}

void Screen::advance_row() {
  column_ = 1;
  if (row_ < kOutputRows) {
    ++row_;
    return;
  }
  for (int r = 0; r + 1 < kOutputRows; ++r) cells_[r] = cells_[r + 1];
  for (Cell& c : cells_[kOutputRows - 1]) c = Cell{' ', attribute_};
  ++scrolls_;
}

void Screen::put(std::uint8_t byte) {
  cells_[row_ - 1][column_ - 1] = Cell{byte, attribute_};
  // The cursor leaves the row as soon as column 80 is filled, so a line_end after a full row
  // leaves a blank one.
  if (++column_ > kColumns) advance_row();
}

void Screen::print(std::string_view text) {
  int length = static_cast<int>(text.size());
  // From column 75, six characters end at column 80 and stay; seven move down.
  if (length <= kColumns && column_ + length - 1 > kColumns) advance_row();
  for (char c : text) put(static_cast<std::uint8_t>(c));
}

void Screen::line_end() {
  advance_row();
}

void Screen::tab(int column) {
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  if (column_ > column) advance_row();
  while (column_ < column) put(' ');
}

void Screen::number(long long value) {
  std::string text = value < 0 ? "-" : " ";
  // Negating as unsigned keeps the lowest long long from overflowing.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  text += std::to_string(magnitude);
  text += ' ';
  print(text);
}

void Screen::locate(int row, int column) {
  if (row < 1) row = 1;
  if (row > kOutputRows) row = kOutputRows;
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  row_ = row;
  column_ = column;
}

std::string Screen::row_text(int row) const {
  std::string out;
  out.reserve(kColumns);
  for (const Cell& c : cells_[row - 1]) out += static_cast<char>(c.byte);
  return out;
}

std::string Screen::row_trimmed(int row) const {
  std::string out = row_text(row);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace screen
