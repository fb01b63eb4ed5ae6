// qormgrsu: the setup program of the QOR File Area Manager.

#include <cstdio>
#include <cstring>
#include <string>

#include "setup/demo_board.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--demo") == 0) {
    std::string message;
    bool ok = setup::create_demo_board(".", message);
    std::fprintf(ok ? stdout : stderr, "%s\n", message.c_str());
    return ok ? 0 : 1;
  }
  std::fprintf(stderr,
               "qormgrsu: the interactive setup is not available in this version.\n"
               "Use 'qormgrsu --demo' to create a ready demo board in the current directory.\n");
  return 1;
}
