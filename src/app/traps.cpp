#include "app/traps.h"

#include <optional>

#include <cstdio>

#include "app/programs.h"
#include "app/recovery.h"

namespace app::traps {

Step fatal_report(State& st, int code) {
  screen::Console& con = st.con;
  con.text_colour();
  con.print_line("An UNKNOWN ERROR has forced this program to stop");
  con.line_end();
  con.print("Please record ERROR CODE ");
  con.number(code);
  con.print_line(" then MODEM or WRITE to Wendlow");
  con.line_end();
  con.print_line("Thanks from the Wendlow BBS SYSOPS, authors of");
  con.line_end();
  con.print(std::string(45, ' ') + "Wendlow Software");
  con.terminal().close(con.screen(), true);
  st.exit_status = code > 0 && code < 256 ? code : 1;
  return Step::Quit;
}

Step report_trap(State& st, int code) {
  if (code == platform::code::kAccessError) {
    try {
      return start_companion_program(st);
    } catch (const platform::DosError&) {
      // The companion program could not be started: the report names code 75.
    }
  }
  return fatal_report(st, code);
}

namespace {

Step general_trap(State& st, int code) {
  st.con.screen_reset();
  st.con.prompt_bar(screen::Bar::MoreAreas, screen::BarForm::Plain);
  return report_trap(st, code);
}

// What a recovery trap does: the directory it shows, where control goes once
// the directory was created or the drive is ready again, and what giving up means.
struct Recovery {
  std::string directory;
  Step after_created;
  Step after_declined;
  bool restore_previous_area;
  bool offers_not_ready;
  Step after_not_ready_declined;
};

std::optional<Recovery> recovery_for(State& st) {
  switch (st.trap) {
    case Trap::DescriptionsRead:
      return Recovery{st.areas[st.active_area].list_directory,
                      Step::ReadActive,
                      Step::MainMenu,
                      true,
                      true,
                      Step::MainMenu};
    default:
      return std::nullopt;
  }
}

Step recover(State& st, const platform::DosError& error) {
  std::optional<Recovery> r = recovery_for(st);
  if (!r) return general_trap(st, error.code());
  if (error.code() == platform::code::kPathNotFound) {
    if (missing_directory_screen(st, r->directory)) return r->after_created;
    if (r->restore_previous_area) st.active_area = st.previous_active_area;
    return r->after_declined;
  }
  if (error.code() == platform::code::kDiskNotReady && r->offers_not_ready) {
    if (drive_not_ready_screen(st, r->directory)) return r->after_created;
    if (st.trap == Trap::DescriptionsRead) st.lines_unread = true;
    return r->after_not_ready_declined;
  }
  return general_trap(st, error.code());
}

}  // namespace

Step handle(State& st, const platform::DosError& error) {
  try {
    if (st.trap == Trap::Report) return report_trap(st, error.code());
    return recover(st, error);
  } catch (const platform::DosError& again) {
    // A failure on a recovery screen is not trapped again: the report of the new code.
    try {
      return general_trap(st, again.code());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qormgr: %s\n", e.what());
      st.exit_status = again.code() > 0 && again.code() < 256 ? again.code() : 1;
      return Step::Quit;
    }
  }
}

}  // namespace app::traps
