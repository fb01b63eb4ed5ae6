// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the manager headless: a board in a temporary directory, keys from a
// script, the screen captured at every prompt.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/manager.h"
#include "screen/scripted_terminal.h"
#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace testing_support {

struct Harness {
  explicit Harness(const std::string& script = "", bool colours = true);

  // Writes an executable stand-in script (a #!/bin/sh body) into the board.
  void stand_in(const std::string& name, const std::string& body);
  // Runs the manager from start-up (or `first`); returns its exit status.
  // Stops quietly when the key script runs out; `exhausted` tells.
  int run(session::Step first = session::Step::StartUp);
  // Loads the board's QORMGR.DAT into the state, for tests that start past start-up.
  void load_configuration();

  const screen::Screen& prompt(std::size_t i) const { return terminal.prompts().at(i); }
  std::size_t prompt_count() const { return terminal.prompts().size(); }
  const screen::Screen& last_prompt() const { return terminal.prompts().back(); }
  // The screen at the first prompt that shows `text` (the prompt's own
  // words), so that a test needs no count of the prompts before it; an
  // empty screen, and a failure of the test, when none does.
  const screen::Screen& prompt_showing(std::string_view text) const;
  // The same from the prompt after `after` on, for a screen shown again.
  const screen::Screen& prompt_showing(std::string_view text, const screen::Screen& after) const;

  TempDir board;
  ScopedEnv path{"PATH", "/usr/bin:/bin"};
  screen::ScriptedTerminal terminal;
  screen::Console console{terminal};
  session::State state{console};
  std::vector<std::string> started;  // programs handed over to
  bool exhausted = false;
};

// A board with areas "Games" (with its directory and FILES.BBS) and "Utils".
ConfigBytes two_area_board();

}  // namespace testing_support
