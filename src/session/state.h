// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run state of the manager: the board, the active area's lines, where the
// sysop is on the screens, and the one operation that spans several steps
// while it runs.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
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
struct MoveInProgress;
}  // namespace fileops
namespace allfiles {
struct AllFilesRun;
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

// The operation in progress: the main menu's option 4, 5 or 6 from its first
// step to its last. Each type belongs to the module of its operation, which
// sits above this one: a shared pointer needs only the type's name here, and
// binds its deleter where the operation begins.
using Operation =
    std::variant<std::monostate, std::shared_ptr<fileops::MergeRun>,
                 std::shared_ptr<fileops::MoveInProgress>, std::shared_ptr<allfiles::AllFilesRun>>;

// Where the sysop is on the screens: what the steps pass on to the next.
struct UiState {
  BrowserPage page;
  int menu_selection = 0;        // the main menu's option in use (0: none)
  int previous_active_area = 0;  // the active area when an area list was last shown
  Trap trap = Trap::None;

  BrowserPurpose purpose() const { return browser_purpose_of(menu_selection); }
};

struct State {
  explicit State(screen::Console& console) : con(console) {}

  screen::Console& con;
  config::Board board;
  descriptions::LineList lines;  // the active area's descriptions file
  int lines_area = 0;            // the area whose file the lines are (0: none)
  // Held from start-up to the end, so that a second manager knows the board is open.
  std::unique_ptr<platform::BoardLock> board_lock;

  // Option 2's file (a DOS path), deleted once the descriptions file that no
  // longer lists it is written; empty when none waits.
  std::string delete_after_write;
  // The operation in progress (option 4, 5 or 6), only while it runs.
  Operation operation;

  int active_area = 0;
  int uploads_area = 0;
  UiState ui;

  // Start-up asks no reply, so the read's notices are left out then.
  bool starting_up = true;

  int exit_status = 0;

  // The operation of that type in progress, or null.
  template <class Run>
  Run* running() const {
    const auto* run = std::get_if<std::shared_ptr<Run>>(&operation);
    return run ? run->get() : nullptr;
  }
  // Starts the operation in place of any other.
  template <class Run>
  Run& begin_operation() {
    auto run = std::make_shared<Run>();
    Run& started = *run;
    operation = std::move(run);
    return started;
  }
  // Ends the operation of that type, if it is the one in progress.
  template <class Run>
  void end_operation() {
    if (running<Run>()) operation = std::monostate{};
  }

  // Starts another program in place of the manager; returns only when the
  // program could not be started (by throwing) or, in tests, after running it.
  std::function<void(const std::string&, const std::vector<std::string>&)> start_program =
      platform::exec_program;
};

}  // namespace session
