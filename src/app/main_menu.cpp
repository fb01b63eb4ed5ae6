// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board_notices.h"
#include "app/manager.h"
#include "app/programs.h"
#include "areas/status_header.h"
#include "platform/text_number.h"
#include "screen/reply.h"

namespace app {

namespace {

// Draws the main menu, reads one reply and turns it into the next step. Nothing loops here: a
// reply out of range or a refused option returns Step::MainMenu, and the step machine calls
// main_menu again, which redraws the screen. The checks run in a fixed order, from F1 and the
// range through setup and shell to the area conditions, and only then is a working step chosen.
constexpr int kMenuColumn = 22;

// Half the free width is the starting column, never less than 1: a board name of 30 characters
// leaves 50 and starts at column 25, while one of 80 or more starts at column 1.
int centred_column(double width_left) {
  long long column = platform::whole_number(width_left / 2.0);
  return column < 1 ? 1 : static_cast<int>(column);
}

void draw_main_menu(State& st) {
  screen::Console& con = st.con;
  con.highlight_colour();
  con.tab(kMenuColumn);
  con.print_line("*****   QOR File Area Manager   *****");
  con.line_end();
  con.text_colour();
  const std::string lines[] = {
      "1    CHOOSE The ACTIVE BBS Files Area",
      "2    DELETE A File Or Description ",
      "3    EDIT/VIEW The Descriptions File",
      "4    MERGE NEW Files & " + st.board.cfg.menu_file_name,
      "5    MOVE A File To Another File Area",
      "6    PREPARE All Files List For BBS",
      "7    SET The Uploaded Files Area",
      "8    SETUP The QOR File Area Manager",
      "9    SHELL To DOS Command Level",
  };
  for (const std::string& line : lines) {
    con.tab(kMenuColumn);
    con.print_line(line);
  }
  areas::status_header(con, st.board.areas, st.active_area, st.uploads_area, st.ui.menu_selection);
  con.banner_colour();
  const std::string& sysop = st.board.cfg.sysop_name;
  // 60 is the 80-column width less the 20 characters of "Operated By: " and ", SYSOP" printed
  // around the name.
  con.tab(centred_column(60.0 - static_cast<double>(sysop.size())));
  con.print("Operated By: ");
  con.print(sysop);
  con.print_line(", SYSOP");
  const std::string& board = st.board.cfg.board_name;
  con.tab(centred_column(80.0 - static_cast<double>(board.size())));
  con.print_line(board);
  con.highlight_colour();
  con.line_end();
  con.tab(12);
  con.print("Enter Selection or press Function Key F1 to EXIT..... ");
}

}  // namespace

Step main_menu(State& st) {
  screen::Console& con = st.con;
  // Comes before the reset, since a notice takes the whole screen and the menu has to be drawn
  // after it.
  tell_of_later_managers(st);
  con.screen_reset();
  st.ui.trap = Trap::General;
  draw_main_menu(st);
  std::string reply = con.read_field();

  if (reply == screen::kF1Text) {
    con.clear();
    con.terminal().close(con.screen(), false);
    return Step::Quit;
  }
  long long selection = screen::whole_number_reply(reply);
  if (selection < 1 || selection > 9) return Step::MainMenu;
  st.ui.menu_selection = static_cast<int>(selection);

  // Setup and shell leave before the area checks, so they can be reached on a board with no areas
  // yet.
  if (selection == 8) return Step::SetupProgram;
  if (selection == 9) return shell_to_dos(st);
  if (st.board.areas.count() < 1 && selection == 1) {
    con.notice_screen("You MUST ENTER some File Area PATH'S and File Area NAMES - Menu Option 7");
    return Step::MainMenu;
  }
  // Options 2, 3 and 5 work on the lines in memory, which must be the active
  // area's: after a read that was given up they are another area's.
  bool no_lines = st.lines_area != st.active_area && selection != 4;
  // Option 4 needs an active area but not its lines in memory. With area 3 active and the lines of
  // area 2 loaded, 2, 3 and 5 are refused and 4 goes on.
  if ((st.active_area < 1 || no_lines) && selection >= 2 && selection <= 5) {
    con.notice_screen("You MUST select a File Area - Menu Option 1");
    return Step::MainMenu;
  }
  if (st.ui.purpose() != session::BrowserPurpose::None) return Step::BrowserFirstPage;
  switch (selection) {
    case 1:
      return Step::ChooseActiveArea;
    case 4:
      return Step::MergeStart;
    case 6:
      return Step::AllFiles;
    case 7:
      return Step::ChooseUploadsArea;
    default:
      // The remaining options come with their own modules.
      return Step::MainMenu;
  }
}

}  // namespace app
