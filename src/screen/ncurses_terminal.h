// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real terminal, drawn with ncursesw.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <termios.h>

#include "screen/code_page.h"
#include "screen/key_input.h"
#include "screen/terminal.h"

namespace screen {

class NcursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error, before anything is drawn, when there is no
  // terminal or its type cannot show the screen.
  explicit NcursesTerminal(CodePage code_page);
  ~NcursesTerminal() override;

  bool has_colours() const override { return has_colours_; }
  void show(const Screen& s, bool colour_mode) override;
  Key read_key() override;
  void suspend(const Screen& s) override;
  void hand_over() override;
  void resume() override;
  void close(const Screen& s, bool keep_screen) override;

 private:
  // How one byte of the code page is drawn in the terminal's locale: as a
  // character the locale can show (itself, or a plain stand-in), or as a
  // character of the terminal's line-drawing set.
  struct Glyph {
    wchar_t shown = L' ';
    char line_letter = 0;  // not 0: drawn from the line-drawing set
  };

  void choose_glyphs();
  void start_colours();
  void register_keys();
  void arm_restore_on_crash();
  void draw();
  bool big_enough() const;
  void print_screen_text(const Screen& s) const;

  // Keyboard (ncurses_keyboard.cpp).
  int next_code(int wait_ms);
  std::string rest_of_sequence(std::string after, int code);
  std::optional<Key> key_of_code(int code);
  std::optional<Key> typed_character(int first_byte);
  std::optional<Key> late_sequence(int first);
  void stop_for_job_control();

  CodePage code_page_;
  std::array<Glyph, 256> glyphs_{};
  Screen last_;
  bool colour_mode_ = true;
  bool has_colours_ = false;
  bool wide_palette_ = false;
  bool open_ = false;
  std::string restore_bytes_;  // what puts the terminal back after a crash
  termios shell_modes_{};
  // Without ESCDELAY from the environment, an Esc counts at once and the rest
  // of a key whose pieces come later still makes that key.
  bool joins_late_pieces_ = false;
  std::optional<std::chrono::steady_clock::time_point> lone_escape_at_;
  TypedCharacters typed_;
  int empty_reads_ = 0;
};

}  // namespace screen
