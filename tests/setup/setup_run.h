// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The setup program run on a scripted terminal, for the setup's screen tests.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"
#include "screen/console.h"
#include "screen/scripted_terminal.h"
#include "setup/setup_menu.h"
#include "support/temp_dir.h"

namespace setup {

// The setup program on a board directory of its own (also the current
// directory), with a stand-in for starting the manager. On a board without a
// configuration the script begins after the first run's questions, which
// `first_run_keys` answers (F1 by default: the names are left for later).
struct SetupRun {
  explicit SetupRun(std::string_view keys)
      : script(keys), console(terminal), session(console, dir.path()) {
    platform::set_drive_map(platform::DriveMap::parse("C=" + dir.path()));
    session.start_manager = [this](const std::string& path) { started.push_back(path); };
  }
  ~SetupRun() { platform::set_drive_map(platform::DriveMap::from_environment()); }

  void run() {
    const std::string dat = dir / "QORMGR.DAT";
    if (!testing_support::exists(dat) || testing_support::read_file(dat).empty())
      terminal.add(first_run_keys);
    terminal.add(script);
    status = run_setup(session);
  }

  // Whether any prompt screen showed the text.
  bool showed(const std::string& text) const {
    for (const screen::Screen& s : terminal.prompts())
      for (int row = 1; row <= 24; ++row)
        if (s.row_text(row).find(text) != std::string::npos) return true;
    return false;
  }

  testing_support::TempDir dir;
  std::string script;
  std::string first_run_keys = "{F1}";
  screen::ScriptedTerminal terminal;
  screen::Console console;
  Session session;
  std::vector<std::string> started;
  int status = -1;
};

}  // namespace setup
