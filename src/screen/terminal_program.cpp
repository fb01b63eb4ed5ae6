#include "screen/terminal_program.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "screen/ncurses_terminal.h"

namespace screen {

int run_on_terminal(const char* program, const std::function<int(Console&)>& body) {
  std::setlocale(LC_ALL, "");
  std::unique_ptr<NcursesTerminal> terminal;
  try {
    terminal = std::make_unique<NcursesTerminal>(CodePage::from_environment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  Console console(*terminal);
  try {
    return body(console);
  } catch (const EndRequest& end) {
    terminal->close(console.screen(), false);
    return 128 + end.signal;
  } catch (const std::exception& e) {
    terminal->close(console.screen(), false);
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
}

}  // namespace screen
