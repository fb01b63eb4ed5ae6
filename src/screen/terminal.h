// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display and keyboard behind the screen model.

#include <cstdint>
#include <string>

#include "screen/screen.h"

namespace screen {

enum class KeyKind { Character, Enter, Backspace, Left, Escape, F1, F2, F3 };

struct Key {
  KeyKind kind = KeyKind::Enter;
  std::uint8_t byte = 0;  // the typed character (CP437) for KeyKind::Character
};

// The signal of an EndRequest that the user asked for with a key (F1 while
// the terminal is too small for the screen).
inline constexpr int kEndedByUser = 0;

// Thrown by read_key() once the program has been asked to end (a hang-up, a
// terminate signal, or a way out pressed while the screen cannot be shown):
// whoever holds unsaved work saves it, then the program ends with status
// 128 + signal, or 0 when the user ended it. Deliberately no std::exception,
// so that no handler of ordinary failures takes it for one.
struct EndRequest {
  int signal;
  int exit_status() const { return signal == kEndedByUser ? 0 : 128 + signal; }
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual bool has_colours() const = 0;
  // Shows the screen as it stands (cells and cursor).
  virtual void show(const Screen& s, bool colour_mode) = 0;
  // Called when a reply prompt starts waiting, before the first key.
  virtual void at_prompt(const Screen& s, bool colour_mode) { show(s, colour_mode); }
  virtual Key read_key() = 0;
  // Hands the real terminal over to another program, and takes it back.
  // suspend() leaves the screen's text readable for the other program's user;
  // hand_over() is for a program that replaces the manager.
  virtual void suspend(const Screen& s) = 0;
  virtual void hand_over() = 0;
  virtual void resume() = 0;
  // Ends the display for good. With keep_screen the last screen stays readable
  // in the terminal after the program has ended.
  virtual void close(const Screen& s, bool keep_screen) = 0;
};

}  // namespace screen
