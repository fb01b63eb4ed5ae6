// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell.h"

#include <strings.h>

#include <optional>

#include "platform/interactive_shell.h"
#include "platform/interpreter_setting.h"
#include "platform/program.h"

namespace platform {

// Tries three ways to run the line in turn, and the first that fits returns: the COMSPEC
// interpreter, the interactive shell, then /bin/sh.
int run_shell_command(const std::string& line) {
  if (const std::optional<std::string> interpreter = comspec())
    return run_inheriting_terminal({*interpreter, "/C", line});
  // Trimmed for the tests below only: " command " matches, "COMMAND DIR" does not, and /bin/sh
  // gets the line with its spaces.
  std::string word = line;
  while (!word.empty() && word.back() == ' ') word.pop_back();
  std::size_t start = word.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  word = word.substr(start);
  if (::strcasecmp(word.c_str(), "COMMAND") == 0 ||
      ::strcasecmp(word.c_str(), "COMMAND.COM") == 0) {
    return run_interactive_shell();
  }
  return run_inheriting_terminal({"/bin/sh", "-c", line});
}

}  // namespace platform
