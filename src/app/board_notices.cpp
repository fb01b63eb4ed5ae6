// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board_notices.h"

#include <string>
#include <vector>

#include "app/descriptions_steps.h"
#include "descriptions/descriptions_file.h"
#include "fileops/move.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace app {

namespace {

// Puts the state of the board's lock and a refused write of a descriptions file before the sysop,
// each as one screen ending in the continue prompt. hold_board leaves the lock object in the
// session state, where tell_of_later_managers asks it again later. refused_write also steers the
// step machine: a move goes on to the single-entry merge, while other steps lead to a fresh read,
// after an attempt to keep the edited lines when an area is active.
void lines_notice(session::State& st, const std::vector<std::string>& lines) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.text_colour();
  for (const std::string& line : lines) con.print_line(line);
  con.continue_prompt();
}

}  // namespace

void hold_board(session::State& st) {
  // The object stays in the session state whatever the result, since tell_holder, why_unavailable
  // and the later another_started are asked of it.
  st.board_lock = std::make_unique<platform::BoardLock>(".");
  switch (st.board_lock->try_acquire()) {
    case platform::BoardLock::Result::Acquired:
      return;
    case platform::BoardLock::Result::HeldElsewhere:
      st.board_lock->tell_holder();
      lines_notice(st,
                   {"This board is open in another QOR File Area Manager right now.",
                    "When both change one descriptions file, the later write is refused and its",
                    "changes are not saved.  Finish in one of them before changing files."});
      return;
    case platform::BoardLock::Result::Unavailable: {
      const std::string head =
          "The lock file " + std::string(platform::kBoardLockFile) + " cannot be used:";
      const std::string why = st.board_lock->why_unavailable() + ".";
      const std::string one_line = head + " " + why;
      std::vector<std::string> lines{
          "This board cannot be locked, so other QOR File Area Managers and batch runs",
          "(qormgr merge, qormgr all-files) are NOT kept out while this one runs.", ""};
      // Head and reason share a line only when together they are shorter than the screen is wide:
      // at 80 columns, 79 characters stay on one line and 80 are split into two.
      if (one_line.size() < static_cast<std::size_t>(screen::kColumns)) {
        lines.push_back(one_line);
      } else {
        lines.push_back(head);
        lines.push_back(why);
      }
      lines_notice(st, lines);
      return;
    }
  }
}

void tell_of_later_managers(session::State& st) {
  // Without a call of hold_board there is no lock object, so the pointer is tested before it is
  // used.
  if (!st.board_lock || !st.board_lock->another_started()) return;
  lines_notice(st, {"Another QOR File Area Manager has been started on this board since this one.",
                    "When both change one descriptions file, the later write is refused and its",
                    "changes are not saved.  Finish in one of them before changing files."});
}

namespace {

// The sysop's lines, kept beside the file that another program changed: the
// notice's last lines name the kept file and how to look at it.
std::vector<std::string> keep_sysops_version(session::State& st, const std::string& dos_path) {
  const std::string dir = dos_path.substr(0, dos_path.find_last_of('\\') + 1);
  try {
    const std::string kept =
        descriptions::write_kept_version(platform::resolve(dos_path), st.lines);
    return {"overwritten.  The changes made here are kept in " + dir + kept,
            "(option 9, then TYPE " + dir + kept + ")",
            "and the file as the other program left it is read again now."};
  } catch (const platform::DosError& error) {
    return {"overwritten.  The changes made here could not be kept either (error code " +
                std::to_string(error.code()) + "):",
            error.what(), "The file is read again now."};
  }
}

}  // namespace

session::Step refused_write(session::State& st, session::Step step,
                            const platform::FileChanged& changed) {
  const bool moving =
      step == session::Step::MoveWriteSource || step == session::Step::SingleEntryMerge;
  const int area =
      step == session::Step::MoveWriteSource ? fileops::move_source_area(st) : st.active_area;
  // Area numbers start at 1. Below that there is no list entry to build a path from, so the notice
  // takes the path carried by the exception.
  const std::string dos_path = area >= 1 ? descriptions_path(st, area) : std::string();
  const std::string what = "The file " + (area >= 1 ? dos_path : changed.path());
  std::vector<std::string> lines{
      what, "was changed by another program after it was read here, so it has NOT been"};
  if (step == session::Step::SingleEntryMerge)
    lines.push_back("overwritten.  The moved line is now merged into the file as it is.");
  else if (step == session::Step::MoveWriteSource)
    lines.push_back("overwritten and still holds the moved line.");
  else if (area >= 1)
    for (std::string& line : keep_sysops_version(st, dos_path)) lines.push_back(std::move(line));
  else
    lines.push_back("overwritten.  The changes made here are not saved; it is read again now.");
  // By now the edits have been written to the kept file, if they could be; that has to come before
  // ReadActive, which replaces st.lines.
  lines_notice(st, lines);
  // The line that is moving is never dropped: it still goes into the
  // destination, merged with the file as it is now.
  if (moving) return session::Step::SingleEntryMerge;
  // Cleared so that a signal arriving before the new read is complete does not make end_on_request
  // write the old lines.
  st.lines.modified = false;
  st.delete_after_write.clear();  // still listed in the file as it is now
  return session::Step::ReadActive;
}

}  // namespace app
