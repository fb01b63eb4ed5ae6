#pragma once

namespace app {

// Every point the manager's control can go to next.
enum class Step {
  StartUp,
  ReadActive,  // read the active area's descriptions file, then the main menu
  WriteBack,   // write it back when modified
  MainMenu,
  ChooseActiveArea,   // option 1
  ChooseUploadsArea,  // option 7
  SetupProgram,
  Quit,
};

}  // namespace app
