// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/configuration.h"
#include "platform/program.h"
#include "support/screen_rows.h"

namespace testing_support {

// Runs the manager in-process on a temporary board and captures its screens. The constructor makes
// the area directories and points the state's start_program at a lambda that records the path in
// `started` before running the program. A test writes QORMGR.DAT, calls run(), then reads the
// captured prompts.
Harness::Harness(const std::string& script, bool colours) : terminal(script, colours) {
  // The directories of two_area_board(), so that its areas can be read.
  make_dir(board / "AREAS/GAMES");
  make_dir(board / "AREAS/UTILS");
  state.start_program = [this](const std::string& path, const std::vector<std::string>& args) {
    started.push_back(path);
    // The path goes in first, since argv[0] names the program.
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::run_inheriting_terminal(argv);
  };
}

void Harness::stand_in(const std::string& name, const std::string& body) {
  write_file(board / name, "#!/bin/sh\n" + body + "\n");
  ::chmod((board / name).c_str(), 0755);
}

// The failure is non-fatal and the test goes on, so a static blank screen keeps the returned
// reference valid.
const screen::Screen& Harness::prompt_showing(std::string_view text) const {
  if (const screen::Screen* s = screen_showing(terminal.prompts(), text)) return *s;
  ADD_FAILURE() << "no prompt shows \"" << text << "\"";
  static const screen::Screen blank;
  return blank;
}

// `after` is found by address, so it must be a reference into terminal.prompts(); a copy never
// matches. Testing `past` before updating it keeps `after` itself out of the search.
const screen::Screen& Harness::prompt_showing(std::string_view text,
                                              const screen::Screen& after) const {
  const std::vector<screen::Screen>& prompts = terminal.prompts();
  bool past = false;
  for (const screen::Screen& s : prompts) {
    if (past && row_showing(s, text) != 0) return s;
    past = past || &s == &after;
  }
  ADD_FAILURE() << "no prompt after the one given shows \"" << text << "\"";
  static const screen::Screen blank;
  return blank;
}

// A script that runs out gives -1 and sets `exhausted`.
int Harness::run(session::Step first) {
  try {
    return app::run_manager(state, first);
  } catch (const screen::ScriptExhausted&) {
    exhausted = true;
    return -1;
  }
}

void Harness::load_configuration() {
  config::LoadResult r = config::load_configuration(board / "QORMGR.DAT");
  state.board.cfg = r.configuration;
  state.board.areas = r.areas;
  state.ui.trap = session::Trap::General;
  state.starting_up = false;
}

ConfigBytes two_area_board() {
  ConfigBytes b;
  b.area_order('N');
  b.shell_command("               ");
  b.board_name("Night Owl BBS").sysop_name("Jo Sysop");
  b.menu_file("FILES.BBS");
  b.area("AREAS\\GAMES\\", "AREAS\\GAMES\\", "FILES.BBS", "Games");
  b.area("AREAS\\UTILS\\", "AREAS\\UTILS\\", "FILES.BBS", "Utils");
  return b;
}

}  // namespace testing_support
