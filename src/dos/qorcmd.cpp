// qorcmd: the DOS-style command interpreter the manager uses, as a program.
//   qorcmd /C "<command line>"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "dos/interpreter.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"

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
  if (argc < 3 || ::strcasecmp(argv[1], "/C") != 0) {
    std::fprintf(stderr, "usage: qorcmd /C \"<command line>\"\n");
    return 2;
  }
  platform::ignore_file_size_signal();
  std::string line = argv[2];
  for (int i = 3; i < argc; ++i) line += std::string(" ") + argv[i];
  try {
    bool ok = dos::run_builtin_command(
        line, [](std::string_view s) { write_to(1, s); },
        [](std::string_view s) { write_to(2, s); });
    return ok ? 0 : 1;
  } catch (const platform::DosError&) {
    return 1;  // the DOS message is out already
  }
}
