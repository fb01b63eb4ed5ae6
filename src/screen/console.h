// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vocabulary every screen of the manager is written in: colours (none in
// monochrome), printing, reply reading, and the shared screen pieces.

#include <string>
#include <string_view>

#include "screen/screen.h"
#include "screen/terminal.h"

namespace screen {

struct Palette {
  bool colour_mode = true;
  int text = 10;
  int background = 0;
  int highlight = 14;
  int emphasis = 15;
};

enum class Bar { AddLine, Exit, AcceptOrExit, Accept, MoreAreas };
enum class BarForm { Standard, Plain };

std::string_view bar_text(Bar bar);

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(&terminal) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }
  Terminal& terminal() { return *terminal_; }

  // Colours: every change sets foreground and background together; nothing
  // is ever set while colour mode is off.
  void set_colours(int foreground, int background);
  void text_colour() { set_colours(palette_.text, palette_.background); }
  void highlight_colour() { set_colours(palette_.highlight, palette_.background); }
  void emphasis_colour() { set_colours(palette_.emphasis, palette_.background); }
  // Light red on the background in force; light cyan on the background colour
  // when the background colour is light red.
  void banner_colour();

  void print(std::string_view text) { screen_.print(text); }
  void print_line(std::string_view text) { screen_.print(text), screen_.line_end(); }
  void line_end() { screen_.line_end(); }
  void tab(int column) { screen_.tab(column); }
  void number(long long value) { screen_.number(value); }
  void locate(int row, int column) { screen_.locate(row, column); }
  void clear() { screen_.clear(); }
  // Shows the screen as it stands, for steps that take a while.
  void present() { terminal_->show(screen_, palette_.colour_mode); }

  // Reads a reply at the cursor, echoed in the colours in force: at most 255
  // characters; Backspace and Left erase the last one, Esc all; Enter ends
  // it; F1, F2 and F3 append "*", "**" and "***" and end it. The line is then
  // ended. The reply is returned as typed; `ended_by`, when given, receives
  // the key that ended it.
  std::string read_typed(KeyKind* ended_by = nullptr);
  // The field reply and the whole-line reply of a prompt printed just before.
  std::string read_field();
  std::string read_line() { return read_typed(); }
  std::string ask_field(std::string_view prompt) { return print(prompt), read_field(); }

  // Screen pieces.
  void screen_reset();
  void plain_screen_reset();
  void status_header(std::string_view label, std::string_view name, std::string_view hint);
  void prompt_bar(Bar bar, BarForm form = BarForm::Standard);
  void continue_prompt();
  // Screen reset, the message on row 3, the continue prompt on row 5.
  void notice_screen(std::string_view message);
  void destination_notice();
  void file_name_notice();

 private:
  Terminal* terminal_;
  Screen screen_;
  Palette palette_;
};

}  // namespace screen
