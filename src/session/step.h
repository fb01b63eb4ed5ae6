// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace session {

// Every point the manager's control can go to next.
enum class Step {
  StartUp,
  ReadActive,  // read the active area's descriptions file, then the main menu
  WriteBack,   // write it back when modified
  MainMenu,
  ChooseActiveArea,   // option 1
  ChooseUploadsArea,  // option 7
  BrowserFirstPage,   // options 2, 3 and 5
  BrowserPage,        // the browser at its current page
  JumpScreen,
  EditEntry,           // the entry editor on the selected line
  Review,              // the review screen of the selected line
  PlacementFirstPage,  // the placement screen for the selected line, then the browser
  EditCommentLine,
  AddCommentLine,
  HandEntry,
  DeleteEntry,       // option 2 on the selected line
  MoveEntry,         // option 5 on the selected line
  MoveQuestions,     // the move, once the destination's files directory is there
  MoveWriteSource,   // the move's rewrite of the source's descriptions file
  SingleEntryMerge,  // the moved line into the destination's descriptions file
  MergeStart,        // option 4
  MergeCapture,      // the directory listing, given again after a recovery
  MergeRead,
  MergeAndWrite,
  AllFiles,      // option 6
  AllFilesArea,  // one area into the all-files list
  AllFilesNextArea,
  SetupProgram,
#ifdef QOR_CHECK_STEP_WITHOUT_CASE
  StepWithoutCase,  // only for the test that the dispatch names a step it lacks
#endif
  Quit,
};

}  // namespace session
