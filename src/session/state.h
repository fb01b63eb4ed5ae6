// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run state of the manager: what lives for the whole run. An operation
// that spans several steps (a move, an all-files run) holds its own piece here
// only while it runs: set at its first step, reset when it ends.
// Each module owns the type of its own piece; this only brings them together.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/board.h"
#include "descriptions/line_list.h"
#include "descriptions/line_store.h"
#include "platform/board_lock.h"
#include "platform/program.h"
#include "platform/text_file.h"
#include "screen/console.h"
#include "session/step.h"

namespace fileops {
class MergeRun;
}

namespace session {

// The error trap in force: exactly one at a time.
enum class Trap {
  None,  // start-up, before the main menu: the system's own error report
  General,
  Report,
  DescriptionsRead,
  MoveDestinationFiles,
  MoveSourceWrite,
  SingleEntryMerge,
  Delete,
  DirectoryCapture,
  DirectoryMerge,
  AllFiles,
};

// The page of the browser and the placement screen, and the chosen line.
struct BrowserPage {
  int first = 1;
  int last = 0;
  int saved_first = 1;  // the page drawn last by the browser
  int saved_last = 0;
  int selected = 0;
  int selected_lines = 1;  // the lines of the selected entry's block, where it is placed
};

// What the browser was opened for: the main menu's option 2, 3 or 5.
enum class BrowserPurpose {
  None,  // not opened from the main menu (the browser then edits, without F3)
  Delete,
  Edit,
  Move,
};

inline BrowserPurpose browser_purpose_of(int menu_selection) {
  switch (menu_selection) {
    case 2:
      return BrowserPurpose::Delete;
    case 3:
      return BrowserPurpose::Edit;
    case 5:
      return BrowserPurpose::Move;
    default:
      return BrowserPurpose::None;
  }
}

// A move to another area while it runs.
struct MoveInProgress {
  int source_area = 0;                    // the area the line leaves
  std::string line;                       // the moved line, word for word
  std::vector<std::string> continuation;  // the lines under it that travel with it
  bool comment = false;                   // a comment line: only the line travels
  std::string file_name;                  // the file of an entry
  bool delete_file = false;
  bool delete_line = false;
  bool file_was_there = false;  // the destination held a file of that name before
};

// Option 6 while it writes the all-files list.
struct AllFilesRun {
  int area = 0;  // the area the list is reading
  std::unique_ptr<platform::SafeFileWriter> writer;
  std::chrono::steady_clock::time_point shown;  // when the screen was last shown
  bool unshown = false;                         // the screen changed since it was last shown
};

struct State {
  explicit State(screen::Console& console) : con(console) {}

  screen::Console& con;
  config::Board board;
  descriptions::LineList lines;  // the active area's descriptions file
  int lines_area = 0;            // the area whose file the lines are (0: none)
  // The operations in progress, each only while it runs. Option 4's merge
  // lives from its start to the main menu; a shared pointer binds its deleter
  // where the run is made, so this header needs only the name of the type,
  // which lives in a module above this one.
  std::shared_ptr<fileops::MergeRun> merge;
  // Held from start-up to the end, so that a second manager knows the board is open.
  std::unique_ptr<platform::BoardLock> board_lock;

  std::optional<MoveInProgress> move;  // option 5
  // Option 2's file (a DOS path), deleted once the descriptions file that no
  // longer lists it is written; empty when none waits.
  std::string delete_after_write;
  std::optional<AllFilesRun> all_files;  // option 6

  int active_area = 0;
  int uploads_area = 0;
  int menu_selection = 0;
  BrowserPurpose browser_purpose = BrowserPurpose::None;  // set with menu_selection
  int previous_active_area = 0;
  Trap trap = Trap::None;
  BrowserPage page;

  // Start-up asks no reply, so the read's notices are left out then.
  bool starting_up = true;

  int exit_status = 0;

  // The source of the move in progress, or 0.
  int move_source_area() const { return move ? move->source_area : 0; }

  // Starts another program in place of the manager; returns only when the
  // program could not be started (by throwing) or, in tests, after running it.
  std::function<void(const std::string&, const std::vector<std::string>&)> start_program =
      platform::exec_program;
};

}  // namespace session
