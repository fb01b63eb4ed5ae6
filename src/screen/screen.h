// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80 x 25 text screen and its printing rules. Output uses rows 1 to 24;
// a line feed that would leave row 24 scrolls rows 1 to 24 up; row 25 is never
// written. Rows and columns count from 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kOutputRows = 24;

// A PC text attribute: bits 0-3 foreground, 4-6 background, 7 blink.
using Attribute = std::uint8_t;
inline constexpr Attribute kDefaultAttribute = 0x07;

// Foregrounds 16 to 31 blink; backgrounds show only their low three bits.
Attribute make_attribute(int foreground, int background);
int foreground_of(Attribute a);
int background_of(Attribute a);
bool blinks(Attribute a);

struct Cell {
  std::uint8_t byte = ' ';
  Attribute attribute = kDefaultAttribute;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Clears every cell to a space in the current attribute; cursor to row 1, column 1.
  void clear();

  void set_attribute(Attribute a) { attribute_ = a; }
  Attribute attribute() const { return attribute_; }

  // A text of at most 80 characters that does not fit in the rest of the row
  // starts on the next row; longer texts are written as they come.
  void print(std::string_view text);
  // One character at the cursor, with the column-80 advance.
  void put(std::uint8_t byte);
  void line_end();
  // Pads with spaces up to column n, going to the next row first when the
  // cursor is already past it. A column below 1 counts as 1.
  void tab(int column);
  // A space (or a minus sign), the digits and one space, as one text.
  void number(long long value);
  void locate(int row, int column);

  int row() const { return row_; }
  int column() const { return column_; }
  // Number of times rows 1 to 24 have scrolled up since the screen was made.
  long scrolls() const { return scrolls_; }

  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // Writes a cell directly, without moving the cursor (reply editing).
  void set_cell(int row, int column, Cell c) { cells_[row - 1][column - 1] = c; }

  // The 80 characters of a row, and the same without trailing spaces.
  std::string row_text(int row) const;
  std::string row_trimmed(int row) const;

 private:
  void advance_row();

  std::array<std::array<Cell, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  Attribute attribute_ = kDefaultAttribute;
  long scrolls_ = 0;
};

}  // namespace screen
