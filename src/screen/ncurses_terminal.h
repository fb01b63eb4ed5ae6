// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real terminal, drawn with ncursesw.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <termios.h>

#include "platform/code_page.h"
#include "screen/key_input.h"
#include "screen/terminal.h"

namespace screen {

class NcursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error, before anything is drawn, when there is no
  // terminal or its type cannot show the screen.
  explicit NcursesTerminal(platform::CodePage code_page);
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
  void key_at_size_notice(int code);
  void stop_for_job_control();

  platform::CodePage code_page_;
  std::array<Glyph, 256> glyphs_{};
  Screen last_;
  bool colour_mode_ = true;
  bool has_colours_ = false;
  bool wide_palette_ = false;
  bool open_ = false;
  std::string restore_bytes_;  // what puts the terminal back after a crash
  termios shell_modes_{};
  // How long the bytes of one key sequence may lie apart (ESCDELAY).
  int escape_delay_ms_ = 0;
  // A `*` typed while the size notice is shown: with Enter it ends the program.
  bool star_at_notice_ = false;
  TypedCharacters typed_;
  int empty_reads_ = 0;
};

}  // namespace screen
