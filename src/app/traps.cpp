#include "app/traps.h"

#include "app/programs.h"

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

}  // namespace

Step handle(State& st, const platform::DosError& error) {
  switch (st.trap) {
    case Trap::Report:
      return report_trap(st, error.code());
    default:
      return general_trap(st, error.code());
  }
}

}  // namespace app::traps
