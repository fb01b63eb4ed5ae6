// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board_notices.h"

#include <string>
#include <vector>

#include "app/descriptions_steps.h"

namespace app {

namespace {

// The notices with ready-made lines share this: screen cleared, one call per line, then the
// continue prompt. An empty string gives a blank line.
void lines_notice(session::State& st, const std::vector<std::string>& lines) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.text_colour();
  for (const std::string& line : lines) con.print_line(line);
  con.continue_prompt();
}

}  // namespace

void hold_board(session::State& st) {
  // Kept in the session, not in a local, because tell_of_later_managers asks the same lock again
  // at the main menu. The "." ties it to the current directory, so the process must already be in
  // the board's directory.
  st.board_lock = std::make_unique<platform::BoardLock>(".");
  switch (st.board_lock->try_acquire()) {
    case platform::BoardLock::Result::Acquired:
      return;
    case platform::BoardLock::Result::HeldElsewhere:
      // The mark left here is for the manager that holds the lock. This one still starts after its
      // notice, without the lock.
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
      // A line must be shorter than the screen is wide: with 80 columns, 79 characters stay on one
      // line and 80 are split into head and reason.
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
  // The pointer is null until hold_board has run, so it is tested before the lock is asked.
  if (!st.board_lock || !st.board_lock->another_started()) return;
  lines_notice(st, {"Another QOR File Area Manager has been started on this board since this one.",
                    "When both change one descriptions file, the later write is refused and its",
                    "changes are not saved.  Finish in one of them before changing files."});
}

session::Step refused_write(session::State& st, session::Step step,
                            const platform::FileChanged& changed) {
  // These two steps carry a line from one area to another; a refusal in any other step concerns
  // only the edits made to the active area.
  const bool moving =
      step == session::Step::MoveWriteSource || step == session::Step::SingleEntryMerge;
  // The refused file is the source area's only while the source is being written; in the other
  // steps it is the active area's. An area number below 1 has no descriptions path to show, so the
  // path carried by the exception is named instead.
  const int area = step == session::Step::MoveWriteSource ? st.move_source_area() : st.active_area;
  const std::string what = "The file " + (area >= 1 ? descriptions_path(st, area) : changed.path());
  screen::Console& con = st.con;
  con.screen_reset();
  con.text_colour();
  con.print_line(what);
  con.print_line("was changed by another program after it was read here, so it has NOT been");
  if (step == session::Step::SingleEntryMerge)
    con.print_line("overwritten.  The moved line is now merged into the file as it is.");
  else if (step == session::Step::MoveWriteSource)
    con.print_line("overwritten and still holds the moved line.");
  else
    con.print_line("overwritten.  The changes made here are not saved; it is read again now.");
  con.continue_prompt();
  // The line that is moving is never dropped: it still goes into the
  // destination, merged with the file as it is now.
  if (moving) return session::Step::SingleEntryMerge;
  // The edits held in memory are given up here, so the flag must not go on marking them as unsaved
  // when the file is read again. The moving case returns earlier and leaves the flag as it was.
  st.lines.modified = false;
  return session::Step::ReadActive;
}

}  // namespace app
