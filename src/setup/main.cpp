// SPDX-License-Identifier: GPL-3.0-or-later
// qormgrsu: the setup program of the QOR File Area Manager, started in the
// board's directory (by the manager, or by the sysop).

#include <cstdio>
#include <string>

#include "platform/file_io.h"
#include "screen/terminal_program.h"
#include "setup/command_line.h"
#include "setup/demo_board.h"
#include "setup/setup_menu.h"

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();  // a write past ulimit -f fails with 61
  setup::SetupCommand command = setup::read_setup_command_line(cli::arguments(argc, argv));
  if (command.request != cli::Request::Run)
    return cli::answer("qormgrsu", command.request, command.error, setup::kSetupHelp);
  if (command.demo) {
    std::string message;
    bool ok = setup::create_demo_board(".", message);
    std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "qormgrsu: ", message.c_str());
    return ok ? 0 : 1;
  }
  return screen::run_on_terminal("qormgrsu", [](screen::Console& console) {
    setup::Session session(console, ".");
    return setup::run_setup(session);
  });
}
