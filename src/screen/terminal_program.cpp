// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/terminal_program.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "screen/ncurses_terminal.h"

namespace screen {

int run_on_terminal(const char* program, const std::function<int(Console&)>& body) {
  // Checked here rather than left to the terminal, so that the message names
  // the program that was started.
  if (!::isatty(0) || !::isatty(1)) {
    std::fprintf(stderr, "%s: needs a terminal; start it from a terminal window\n", program);
    return 1;
  }
  std::setlocale(LC_ALL, "");
  std::unique_ptr<NcursesTerminal> terminal;
  try {
    terminal = std::make_unique<NcursesTerminal>(platform::CodePage::of_board());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  Console console(*terminal);
  try {
    return body(console);
  } catch (const EndRequest& end) {
    terminal->close(console.screen(), false);
    return end.exit_status();
  } catch (const std::exception& e) {
    terminal->close(console.screen(), false);
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
}

}  // namespace screen
