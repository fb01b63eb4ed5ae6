// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/manager.h"

#include <cstdio>
#include <new>
#include <optional>

#include "allfiles/all_files_screen.h"
#include "app/area_options.h"
#include "app/board_notices.h"
#include "app/descriptions_steps.h"
#include "app/programs.h"
#include "app/traps.h"
#include "descriptions/descriptions_file.h"
#include "editview/browser.h"
#include "editview/comment_lines.h"
#include "editview/entry_editor.h"
#include "editview/hand_entry.h"
#include "editview/placement.h"
#include "fileops/delete.h"
#include "fileops/merge.h"
#include "fileops/move.h"
#include "platform/dos_error.h"

namespace app {

namespace {

// At the end of a run whose last write was refused: the sysop's lines are
// kept beside the file the other program changed.
std::string kept_version_note(State& st, const platform::FileChanged& changed) {
  try {
    return "; they are kept in " + descriptions::write_kept_version(changed.path(), st.lines) +
           " beside it";
  } catch (const platform::DosError& error) {
    return std::string("; nor could they be kept: ") + error.what();
  }
}

// Asked to end (a hang-up, a terminate signal): changes to the lines not yet
// written go back to the file as leaving the browser writes them, and the
// terminal is put back; the status tells of the signal.
int end_on_request(State& st, const screen::EndRequest& end) {
  std::string failure;
  if (st.lines.modified && st.active_area > 0 && st.lines_area == st.active_area) {
    try {
      write_back(st);
    } catch (const platform::DosError& error) {
      failure = "the changes could not be written (error code " + std::to_string(error.code()) +
                "): " + error.what();
    } catch (const platform::FileChanged& changed) {
      failure = std::string("the changes were not written: ") + changed.what();
      failure += kept_version_note(st, changed);
    }
  }
  st.con.terminal().close(st.con.screen(), false);
  if (!failure.empty()) std::fprintf(stderr, "qormgr: %s\n", failure.c_str());
  return end.exit_status();
}

// Every step to the function that runs it: one switch without a default, so
// that the compiler names a step that has no case (-Werror=switch).
Step dispatch(Step step, State& st) {
  switch (step) {
    case Step::StartUp:
      return start_up(st);
    case Step::ReadActive:
      return read_active(st);
    case Step::WriteBack:
      return write_back(st);
    case Step::MainMenu:
      st.starting_up = false;
      st.delete_after_write.clear();  // a delete given up keeps its file
      st.operation = {};              // an operation has ended, done or given up
      return main_menu(st);
    case Step::ChooseActiveArea:
      return choose_active_area(st);
    case Step::ChooseUploadsArea:
      return choose_uploads_area(st);
    case Step::SetupProgram:
      return start_setup_program(st);
    case Step::BrowserFirstPage:
      return editview::browser_first_page(st);
    case Step::BrowserPage:
      return editview::browser_current_page(st);
    case Step::JumpScreen:
      return editview::jump_screen(st);
    case Step::EditEntry:
      return editview::edit_entry(st);
    case Step::Review:
      return editview::review_screen(st);
    case Step::PlacementFirstPage:
      return editview::place_then_browse(st);
    case Step::EditCommentLine:
      return editview::edit_comment_line(st);
    case Step::AddCommentLine:
      return editview::add_comment_line(st);
    case Step::HandEntry:
      return editview::hand_entry(st);
    case Step::DeleteEntry:
      return fileops::delete_entry(st);
    case Step::MoveEntry:
      return fileops::move_entry(st);
    case Step::MoveQuestions:
      return fileops::move_questions(st);
    case Step::MoveWriteSource:
      return fileops::move_write_source(st);
    case Step::SingleEntryMerge:
      return fileops::single_entry_merge(st);
    case Step::MergeStart:
      return fileops::merge_start(st);
    case Step::MergeCapture:
      return fileops::merge_capture(st);
    case Step::MergeRead:
      return fileops::merge_read(st);
    case Step::MergeAndWrite:
      return fileops::merge_and_write(st);
    case Step::AllFiles:
      return allfiles::all_files_start(st);
    case Step::AllFilesArea:
      return allfiles::all_files_area(st);
    case Step::AllFilesNextArea:
      return allfiles::all_files_next_area(st);
    case Step::Quit:
      return Step::Quit;
  }
  return Step::Quit;  // no step has another value
}

}  // namespace

Step run(Step step, State& st) {
  std::optional<platform::DosError> failure;
  try {
    return dispatch(step, st);
  } catch (const platform::UnmappedDrive& unmapped) {
    return traps::unmapped_drive(st, unmapped);
  } catch (const platform::DosError& error) {
    failure = error;
  } catch (const platform::FileChanged& changed) {
    return refused_write(st, step, changed);
  } catch (const std::bad_alloc&) {
    // What the step held is freed by now: the trap can report it.
    failure = platform::DosError(platform::code::kOutOfMemory, "out of memory");
  }
  if (st.ui.trap == Trap::None) throw StartupFailure(failure->what());
  return traps::handle(st, *failure);
}

int run_manager(State& st, Step first) {
  try {
    // Each step names its successor, and all else that passes between steps is in the state. Quit
    // is never run; given as `first`, it returns the exit status at once.
    for (Step s = first; s != Step::Quit;) s = run(s, st);
  } catch (const screen::EndRequest& end) {
    // Caught outside the loop, so no further step is run once the request has arrived.
    return end_on_request(st, end);
  }
  // fatal_report puts the error code here when it lies in 1 to 255, and 1 otherwise: code 75 gives
  // 75, code 300 gives 1.
  return st.exit_status;
}

}  // namespace app
