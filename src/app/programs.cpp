// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/program.h"
#include "platform/shell.h"

namespace app {

namespace {

// Gives the terminal to another program, either for good or for the length of a shell command.
// Both starters first make sure their program can be found and throw DosError while the manager's
// screen is still in place. If the start itself fails, the terminal is resumed before the
// exception travels on, so the error trap has a working screen.
Step hand_over(State& st, const std::string& path) {
  screen::Terminal& terminal = st.con.terminal();
  terminal.hand_over();
  try {
    st.start_program(path, {});
  } catch (...) {
    terminal.resume();
    throw;
  }
  // Only a stand-in for exec returns here (tests): the manager has ended.
  terminal.close(st.con.screen(), false);
  return Step::Quit;
}

}  // namespace

Step start_setup_program(State& st) {
  auto path = platform::find_program(kSetupProgram, "qormgrsu");
  if (!path)
    throw platform::DosError(platform::code::kFileNotFound,
                             std::string(kSetupProgram) + ": not found");
  return hand_over(st, *path);
}

Step start_companion_program(State& st) {
  std::string found = platform::host_path_in(".", kCompanionProgram);
  struct stat sb;
  // The execute permission alone is not enough, because directories usually carry it too; hence
  // the test for a regular file.
  if (::stat(found.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode) || ::access(found.c_str(), X_OK) != 0)
    throw platform::DosError(platform::code::kFileNotFound,
                             std::string(kCompanionProgram) + ": not found");
  return hand_over(st, found);
}

Step shell_to_dos(State& st) {
  screen::Console& con = st.con;
  con.clear();
  con.print_line("Type EXIT to return to QOR File Area Manager");
  con.terminal().suspend(con.screen());
  try {
    platform::run_shell_command(st.board.cfg.shell_command);
  } catch (...) {
    // Resumed on failure as well, before run passes the error to the trap.
    con.terminal().resume();
    throw;
  }
  con.terminal().resume();
  return Step::MainMenu;
}

}  // namespace app
