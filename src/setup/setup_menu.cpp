// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_menu.h"

#include <cstdio>

#include "config/configuration.h"
#include "platform/colour.h"
#include "platform/dos_error.h"
#include "platform/program.h"
#include "screen/reply.h"
#include "setup/area_screens.h"
#include "setup/field_screen.h"
#include "setup/first_run.h"
#include "setup/slot_screens.h"

namespace setup {

namespace {

// Runs the setup session from loading the board to leaving it. run_setup loads the data, takes the
// colours from it, asks for the names on a new board, and then redraws the menu and acts on the
// reply until a choice ends the program. The screens change s.data in memory and s.changed tells
// whether that differs from the disk; save is the one place here that writes it and clears the
// flag. Starting the manager depends on a successful save, and a failure on the way leads back to
// the menu.
constexpr int kMenuColumn = 18;

// Reads the colours from the loaded working settings, so it has to run after load_setup. The
// colour mode comes from the terminal and not from the configuration.
void use_configured_colours(Session& s) {
  screen::Palette& palette = s.con.palette();
  palette.colour_mode = platform::decide_colour_mode(s.con.terminal().has_colours());
  const platform::Record& working = s.data.record(config::DatRecord::WorkingSettings);
  palette.text = config::integer_at(working, config::dat::kTextColour);
  palette.background = config::integer_at(working, config::dat::kBackgroundColour);
  palette.highlight = config::integer_at(working, config::dat::kHighlightColour);
  palette.emphasis = config::integer_at(working, config::dat::kEmphasisColour);
  // Text the sysop could not read (same colour as the background) gives way
  // to the standard colours, so that the setup itself stays usable.
  auto unreadable = [&](int foreground) { return (foreground & 15) == (palette.background & 7); };
  // The foreground is compared by its low four bits and the background by its low three. On
  // background 1, a foreground of 17 counts as unreadable (17 & 15 = 1), while 9 does not. One
  // unreadable colour replaces the whole set, and just the colour mode is carried over.
  if (unreadable(palette.text) || unreadable(palette.highlight) || unreadable(palette.emphasis))
    palette = screen::Palette{palette.colour_mode};
}

void draw_menu(Session& s) {
  screen::Console& con = s.con;
  con.screen_reset();
  setup_title(con, "QOR File Area Manager SETUP");
  const std::string lines[] = {
      "1    PROGRAM Settings And Shell Command",
      "2    BBS Name And SYSOP Name",
      "3    COLOURS And Working Settings",
      "4    FILE AREAS  (" + std::to_string(s.data.records.areas.size()) + " defined)",
      "5    COMMENT-LINE Tags",
      "6    TRAP Lines For The Merge",
      "7    SAVE And EXIT",
      "8    SAVE And START The QOR File Area Manager",
      "9    EXIT Without Saving",
  };
  for (const std::string& line : lines) {
    con.tab(kMenuColumn);
    con.print_line(line);
  }
  con.line_end();
  // The note about a new configuration takes precedence over the one about unsaved changes, so
  // after the first names are typed the menu still shows the former.
  if (s.data.is_new) {
    con.tab(kMenuColumn);
    con.print_line("A new configuration, with the standard settings: 7 or 8 saves it.");
  } else if (s.changed) {
    con.emphasis_colour();
    con.tab(kMenuColumn);
    con.print_line("The changes are not saved yet.");
  } else {
    con.line_end();
  }
  con.highlight_colour();
  con.line_end();
  con.tab(12);
  con.print("Enter Selection or press Function Key F1 to EXIT..... ");
}

// A merge in one of two areas that share a descriptions file would list the
// other's files in it: the sysop is warned and may still save.
bool accept_shared_descriptions_file(Session& s) {
  SharedDescriptionsFile shared = shared_descriptions_file(s.data);
  if (shared.first == 0) return true;
  screen::Console& con = s.con;
  con.screen_reset();
  setup_title(con, "SAVE");
  con.print_line("File areas " + std::to_string(shared.first) + " and " +
                 std::to_string(shared.second) + " name one descriptions file, " + shared.path +
                 ".");
  con.print_line("A merge in either area would write the other area's files into it.");
  con.line_end();
  con.highlight_colour();
  con.print("Save all the same (Y or N)?..... ");
  return screen::is_exact_yes(con.read_field());
}

// Writes the three files; false (after telling the sysop why) when they
// cannot be written or the areas are not ready to be.
bool save(Session& s) {
  // The order matters: areas without a files directory are refused first, then empty list
  // directories are filled, then shared files are looked for, and the disk is written last.
  screen::Console& con = s.con;
  if (int k = area_without_directory(s.data)) {
    con.notice_screen("File area " + std::to_string(k) +
                      " has no files directory.  Give it one, or mark it unassigned.");
    return false;
  }
  // This has to come before the check for shared files, which builds its keys from the list
  // directories. The filled values stay in the session even when the sysop then declines to save.
  fill_empty_list_directories(s.data);
  if (!accept_shared_descriptions_file(s)) return false;
  try {
    save_setup(s.directory, s.data);
  } catch (const platform::DosError& e) {
    con.notice_screen("The configuration could not be written (error " + std::to_string(e.code()) +
                      "): " + e.what());
    return false;
  }
  // The flags are cleared after the write has succeeded, so a failed save still leaves the changes
  // marked as unsaved.
  s.changed = false;
  s.data.is_new = false;
  return true;
}

bool may_leave_unsaved(Session& s) {
  // With nothing changed there is no question. That includes a new configuration for which no name
  // was entered.
  if (!s.changed) return true;
  screen::Console& con = s.con;
  con.line_end();
  con.tab(12);
  con.print("Leave without saving the changes (Y or N)?..... ");
  return screen::is_exact_yes(con.read_field());
}

int leave(Session& s, std::string_view message) {
  screen::Console& con = s.con;
  con.text_colour();
  con.clear();
  // The terminal is closed before the message is printed, so the message goes to ordinary output
  // and not to the setup screen.
  con.terminal().close(con.screen(), false);
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  if (!message.empty()) std::printf("%.*s\n", static_cast<int>(message.size()), message.data());
  return 0;
}

// False (after telling the sysop) when the manager cannot be started.
bool start_manager(Session& s) {
  screen::Console& con = s.con;
  auto path = platform::find_program("QORMGR.EXE", "qormgr");
  if (!path) {
    con.notice_screen(
        "The configuration is saved, but QORMGR.EXE (qormgr) cannot be found to start it.");
    return false;
  }
  // The terminal is given up before the manager takes over the process. If the start fails, resume
  // takes it back, because the notice below needs a working screen.
  con.terminal().hand_over();
  try {
    s.start_manager(*path);
  } catch (const platform::DosError& e) {
    con.terminal().resume();
    con.notice_screen("The configuration is saved, but the manager could not be started (error " +
                      std::to_string(e.code()) + ").");
    return false;
  }
  // Only a stand-in for exec returns here (tests): the setup has ended.
  con.terminal().close(con.screen(), false);
  return true;
}

}  // namespace

int run_setup(Session& s) {
  s.data = load_setup(s.directory);
  s.changed = false;
  use_configured_colours(s);
  // A function set by the caller beforehand is kept; the real exec is just the default.
  if (!s.start_manager)
    s.start_manager = [](const std::string& path) { platform::exec_program(path, {}); };
  screen::Console& con = s.con;
  // The names are asked for after the data is loaded and the colours are set, as the questions use
  // both.
  if (s.data.is_new) ask_first_names(s);
  for (;;) {
    draw_menu(s);
    std::string reply = con.read_field();
    // F1 is treated as choice 9, so it passes through the same question about unsaved changes.
    long long selection = reply == screen::kF1Text ? 9 : screen::whole_number_reply(reply);
    switch (selection) {
      case 1:
        edit_fields(s, s.data.record(config::DatRecord::ProgramSettings),
                    {"PROGRAM SETTINGS", &kProgramFields, {}});
        break;
      case 2:
        edit_fields(s, s.data.record(config::DatRecord::Operator),
                    {"BBS AND SYSOP NAMES", &kOperatorFields, {}});
        break;
      case 3:
        // The board's files have a screen of their own, B from this one.
        while (
            edit_fields(
                s, s.data.record(config::DatRecord::WorkingSettings),
                {"COLOURS AND WORKING SETTINGS",
                 &kWorkingFields,
                 {{'B', "Board files: code page, checks of new files, hold and inbound folders"}},
                 true,
                 &kBoardWorkingFields}) == 'B') {
          // The screen takes a pointer to a list of record fields. This one edits board file
          // fields alone, so it is given an empty list.
          static const std::vector<Field> kNoRecordFields;
          edit_fields(s, s.data.record(config::DatRecord::WorkingSettings),
                      {"BOARD FILES", &kNoRecordFields, {}, false, &kBoardFileFields});
        }
        break;
      case 4:
        edit_areas(s);
        break;
      case 5:
        edit_tags(s);
        break;
      case 6:
        edit_traps(s);
        break;
      case 7:
        if (save(s)) return leave(s, "The configuration is saved.");
        break;
      case 8:
        // The manager is started only if the save succeeded. When it cannot be started the loop
        // goes on, with the configuration already on the disk.
        if (save(s) && start_manager(s)) return 0;
        break;
      case 9:
        // s.changed is still set after the sysop agrees to leave, which is how the closing message
        // is chosen; with no changes the message is empty and nothing is printed.
        if (may_leave_unsaved(s)) return leave(s, s.changed ? "The changes were not saved." : "");
        break;
      default:
        break;
    }
  }
}

}  // namespace setup
