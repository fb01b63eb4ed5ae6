#pragma once

namespace app {

// Every point the manager's control can go to next.
enum class Step {
  StartUp,
  ReadActive,
  MainMenu,
  SetupProgram,
  Quit,
};

}  // namespace app
