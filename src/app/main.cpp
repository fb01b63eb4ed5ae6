// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr: the QOR File Area Manager, started in the board's directory; with
// a command word, one of the batch commands for runs without a screen.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/manager.h"
#include "batch/batch.h"
#include "config/board_settings.h"
#include "platform/board_code_page.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/memory.h"
#include "screen/terminal_program.h"

int main(int argc, char** argv) {
  platform::return_big_blocks_when_freed();
  platform::ignore_file_size_signal();  // a write past ulimit -f fails with 61
  app::ManagerCommand command = app::read_manager_command_line(cli::arguments(argc, argv));
  if (command.request != cli::Request::Run)
    return cli::answer("qormgr", command.request, command.error, app::kManagerHelp);
  if (!command.board.empty() && ::chdir(command.board.c_str()) != 0) {
    std::fprintf(stderr, "qormgr: cannot work in the board's folder %s: %s\n",
                 command.board.c_str(), std::strerror(errno));
    return 1;
  }
  if (batch::is_command(command.command)) {
    std::vector<std::string> words{command.command};
    words.insert(words.end(), command.args.begin(), command.args.end());
    return batch::run_command(words, batch::standard_reporter());
  }
  if (!command.command.empty())
    return cli::answer("qormgr", cli::Request::UsageError,
                       "unknown command '" + command.command + "'", app::kManagerHelp);
  // The screen shows the board's texts in its code page from the start.
  try {
    platform::set_board_code_page(
        config::load_board_settings(platform::resolve(config::kBoardSettingsFile)).code_page);
  } catch (const platform::DosError&) {
    // A settings file that cannot be read is told of at start-up.
  }
  return screen::run_on_terminal("qormgr", [](screen::Console& console) {
    session::State state(console);
    return app::run_manager(state);
  });
}
