// qormgr: the QOR File Area Manager, started in the board's directory.

#include <cstdio>

#include "app/manager.h"
#include "screen/terminal_program.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr,
                 "qormgr takes no arguments; start it in the directory that holds QORMGR.DAT.\n");
    return 2;
  }
  return screen::run_on_terminal("qormgr", [](screen::Console& console) {
    session::State state(console);
    return app::run_manager(state);
  });
}
