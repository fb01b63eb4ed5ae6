// qormgr: the QOR File Area Manager, started in the board's directory.

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/manager.h"
#include "screen/ncurses_terminal.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr,
                 "qormgr takes no arguments; start it in the directory that holds QORMGR.DAT.\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");
  std::unique_ptr<screen::NcursesTerminal> terminal;
  try {
    terminal = std::make_unique<screen::NcursesTerminal>(screen::CodePage::from_environment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qormgr: %s\n", e.what());
    return 1;
  }
  screen::Console console(*terminal);
  app::State state(console);
  try {
    return app::run_manager(state);
  } catch (const std::exception& e) {
    terminal->close(console.screen(), false);
    std::fprintf(stderr, "qormgr: %s\n", e.what());
    return 1;
  }
}
