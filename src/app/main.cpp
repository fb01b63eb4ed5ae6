// qormgr: the QOR File Area Manager, started in the board's directory; with
// a command word, one of the batch commands for runs without a screen.

#include <cstdio>
#include <string>
#include <vector>

#include "app/manager.h"
#include "batch/batch.h"
#include "platform/file_io.h"
#include "screen/terminal_program.h"

int main(int argc, char** argv) {
  if (argc > 1 && batch::is_command(argv[1]))
    return batch::run_command(std::vector<std::string>(argv + 1, argv + argc),
                              batch::standard_reporter());
  if (argc > 1) {
    std::fprintf(stderr,
                 "qormgr takes no arguments; start it in the directory that holds QORMGR.DAT.\n");
    return 2;
  }
  platform::ignore_file_size_signal();  // a write past ulimit -f fails with 61
  return screen::run_on_terminal("qormgr", [](screen::Console& console) {
    session::State state(console);
    return app::run_manager(state);
  });
}
