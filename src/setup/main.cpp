// qormgrsu: the setup program of the QOR File Area Manager, started in the
// board's directory (by the manager, or by the sysop).

#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "screen/ncurses_terminal.h"
#include "setup/demo_board.h"
#include "setup/setup_menu.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--demo") == 0) {
    std::string message;
    bool ok = setup::create_demo_board(".", message);
    std::fprintf(ok ? stdout : stderr, "%s\n", message.c_str());
    return ok ? 0 : 1;
  }
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: qormgrsu          set up the board in the current directory\n"
                 "       qormgrsu --demo   create a ready demo board in the current directory\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");
  std::unique_ptr<screen::NcursesTerminal> terminal;
  try {
    terminal = std::make_unique<screen::NcursesTerminal>(screen::CodePage::from_environment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qormgrsu: %s\n", e.what());
    return 1;
  }
  screen::Console console(*terminal);
  setup::Session session(console, ".");
  try {
    return setup::run_setup(session);
  } catch (const std::exception& e) {
    terminal->close(console.screen(), false);
    std::fprintf(stderr, "qormgrsu: %s\n", e.what());
    return 1;
  }
}
