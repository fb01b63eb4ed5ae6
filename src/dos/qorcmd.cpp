// SPDX-License-Identifier: GPL-3.0-or-later
// qorcmd: the DOS-style command interpreter the manager uses, as a program.
//   qorcmd /C "<command line>"

#include <unistd.h>

#include <string_view>

#include "cli/interpreter_command_line.h"
#include "dos/interpreter.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/memory.h"

namespace {

void write_to(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::return_big_blocks_when_freed();
  platform::ignore_file_size_signal();
  cli::InterpreterCommand command = cli::read_interpreter_command_line(cli::arguments(argc, argv));
  if (command.request != cli::Request::Run)
    return cli::answer("qorcmd", command.request, command.error, cli::kInterpreterHelp);
  try {
    bool ok = dos::run_builtin_command(
        command.line, [](std::string_view s) { write_to(1, s); },
        [](std::string_view s) { write_to(2, s); });
    return ok ? 0 : 1;
  } catch (const platform::DosError&) {
    return 1;  // the DOS message is out already
  }
}
