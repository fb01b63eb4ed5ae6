// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traps.h"

#include <algorithm>
#include <optional>

#include <cstdio>
#include <cstdlib>

#include "allfiles/all_files_screen.h"
#include "app/programs.h"
#include "app/recovery.h"
#include "config/configuration.h"
#include "fileops/merge.h"
#include "fileops/merge_run.h"
#include "fileops/move.h"

namespace app::traps {

namespace {

// The fatal error report from the cursor on; ends the run.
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

// The general error trap without its screen reset: the report, or for code 75
// the companion program in place of the manager.
Step report_trap(State& st, int code) {
  // All files are closed: an all-files list half written is taken back, also
  // when the companion program takes the manager's place.
  st.end_operation<allfiles::AllFilesRun>();
  if (code == platform::code::kAccessError) {
    try {
      return start_companion_program(st);
    } catch (const platform::DosError&) {
      // The companion program could not be started: the report names code 75.
    }
  }
  return fatal_report(st, code);
}

Step general_trap(State& st, int code) {
  st.con.screen_reset();
  st.con.prompt_bar(screen::Bar::MoreAreas, screen::BarForm::Plain);
  return report_trap(st, code);
}

// What a recovery trap does: the directory it shows, where control goes once
// the directory was created (or the drive is ready again), and what giving up means.
enum class GivingUp {
  PreviousArea,  // the previous active area becomes active; main menu
  MoveSource,    // the move's source becomes active again; main menu
  SkipArea,      // the all-files list goes on with its next area
};

struct Recovery {
  std::string directory;  // as held in the area list
  Step after_created;
  GivingUp giving_up;
  bool offers_not_ready;
  bool not_ready_gives_up_to_menu;  // the descriptions read: the main menu, area unchanged
};

std::optional<Recovery> recovery_for(State& st) {
  const config::Area& active =
      st.board.areas[std::max(0, std::min(st.active_area, config::kMaxAreas))];
  const config::Area& source =
      st.board.areas[std::max(0, std::min(fileops::move_source_area(st), config::kMaxAreas))];
  switch (st.ui.trap) {
    case Trap::DescriptionsRead:
      return Recovery{active.list_directory, Step::ReadActive, GivingUp::PreviousArea, true, true};
    case Trap::MoveDestinationFiles:
      return Recovery{active.files_directory, Step::MoveQuestions, GivingUp::MoveSource, false,
                      false};
    case Trap::MoveSourceWrite:
      return Recovery{source.list_directory, Step::MoveWriteSource, GivingUp::MoveSource, false,
                      false};
    case Trap::SingleEntryMerge:
      return Recovery{active.list_directory, Step::SingleEntryMerge, GivingUp::MoveSource, false,
                      false};
    case Trap::Delete:
      return Recovery{active.list_directory, Step::WriteBack, GivingUp::PreviousArea, false, false};
    case Trap::DirectoryCapture:
      return Recovery{active.files_directory, fileops::merge_resume_step(st),
                      GivingUp::PreviousArea, false, false};
    case Trap::DirectoryMerge:
      return Recovery{active.list_directory, fileops::merge_resume_step(st), GivingUp::PreviousArea,
                      false, false};
    case Trap::AllFiles: {
      const allfiles::AllFilesRun* run = st.running<allfiles::AllFilesRun>();
      return Recovery{st.board.areas[run ? run->area : 0].list_directory, Step::AllFilesArea,
                      GivingUp::SkipArea, true, false};
    }
    default:
      return std::nullopt;
  }
}

Step give_up(State& st, GivingUp how) {
  switch (how) {
    case GivingUp::PreviousArea:
      st.active_area = st.ui.previous_active_area;
      return Step::MainMenu;
    case GivingUp::MoveSource:
      st.active_area = fileops::move_source_area(st);
      st.end_operation<fileops::MoveInProgress>();
      return Step::MainMenu;
    case GivingUp::SkipArea:
      return Step::AllFilesNextArea;
  }
  return Step::MainMenu;
}

Step recover(State& st, const platform::DosError& error) {
  std::optional<Recovery> r = recovery_for(st);
  if (!r) return general_trap(st, error.code());
  if (error.code() == platform::code::kPathNotFound) {
    if (missing_directory_screen(st, r->directory)) return r->after_created;
    return give_up(st, r->giving_up);
  }
  if (error.code() == platform::code::kDiskNotReady && r->offers_not_ready) {
    if (drive_not_ready_screen(st, r->directory)) return r->after_created;
    if (r->not_ready_gives_up_to_menu) return Step::MainMenu;
    return give_up(st, r->giving_up);
  }
  return general_trap(st, error.code());
}

}  // namespace

Step unmapped_drive(State& st, const platform::UnmappedDrive& error) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.text_colour();
  const char* drives = std::getenv("QORMGR_DRIVES");
  const std::string letter(1, error.letter());
  con.print_line("The drive " + letter + ": has no folder on this machine, so");
  con.print_line(error.dos_path());
  con.print_line("cannot be reached.  Add " + letter + "=/the/folder/of/drive/" + letter +
                 " to QORMGR_DRIVES");
  con.print_line(std::string("(QORMGR_DRIVES is now ") +
                 (drives && *drives ? "\"" + std::string(drives) + "\"" : "not set") +
                 ") and start the manager again.");
  con.continue_prompt();
  if (std::optional<Recovery> r = recovery_for(st)) return give_up(st, r->giving_up);
  return Step::MainMenu;
}

Step handle(State& st, const platform::DosError& error) {
  try {
    if (st.ui.trap == Trap::Report) return report_trap(st, error.code());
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
