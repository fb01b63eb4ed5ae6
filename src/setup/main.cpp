// qormgrsu: the setup program of the QOR File Area Manager, started in the
// board's directory (by the manager, or by the sysop).

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_io.h"
#include "screen/terminal_program.h"
#include "setup/demo_board.h"
#include "setup/setup_menu.h"

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();  // a write past ulimit -f fails with 61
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
  return screen::run_on_terminal("qormgrsu", [](screen::Console& console) {
    setup::Session session(console, ".");
    return setup::run_setup(session);
  });
}
