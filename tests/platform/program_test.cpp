// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_error.h"
#include "platform/shell.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::write_file;

// Other programs are found and started for real here: an executable is looked up by name, a child
// runs with its output captured, and a command line goes to the shell. The tests write small
// scripts into a temporary directory and point PATH or COMSPEC at them for their own duration. A
// script needs both the interpreter line and the execute bits set here to be started directly.
void make_script(const std::string& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
}

TEST(FindProgram, CurrentDirectoryFirstInAnyCaseAndOnlyWhenExecutable) {
  TempDir dir;
  write_file(dir / "qormgrsu.exe", "not executable");
  ScopedEnv path("PATH", dir.path().c_str());
  // The name matches apart from case, but without execute bits the file does not count.
  EXPECT_EQ(find_program("QORMGRSU.EXE", "no-such-fallback"), std::nullopt);
  make_script(dir / "qormgrsu.exe", "exit 0");
  EXPECT_EQ(find_program("QORMGRSU.EXE", "no-such-fallback"), "./qormgrsu.exe");
}

TEST(FindProgram, FallsBackToPath) {
  TempDir dir;
  testing_support::make_dir(dir / "bin");
  make_script(dir / "bin/qor-fallback-tool", "exit 0");
  ScopedEnv path("PATH", (dir / "bin").c_str());
  EXPECT_EQ(find_program("QORMGRSU.EXE", "qor-fallback-tool"), dir / "bin/qor-fallback-tool");
}

TEST(RunChild, CapturesOutputAndReportsAStartFailure) {
  std::string out;
  int status = run_capturing_output({"/bin/sh", "-c", "echo hi; echo err >&2; exit 3"},
                                    [&](const std::string& s) { out += s; });
  EXPECT_EQ(status, 3);
  // Both output streams reach the same callback.
  EXPECT_EQ(out, "hi\nerr\n");
  try {
    run_capturing_output({"/no/such/program"}, [](const std::string&) {});
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 76);
  }
}

TEST(ShellCommand, ComspecGetsSlashCAndTheWholeLineAsOneArgument) {
  TempDir dir;
  // Writes a bar after each argument, so a line split at its blanks would show extra bars.
  make_script(dir / "comspec", "printf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"");
  ScopedEnv comspec("COMSPEC", (dir / "comspec").c_str());
  run_shell_command("DIR  C:\\  ");
  EXPECT_EQ(testing_support::read_file(dir / "args"), "/C|DIR  C:\\  |");
}

TEST(ShellCommand, SpacesOnlyReturnAtOnceAndOtherLinesRunThroughSh) {
  TempDir dir;
  // A null value stands for no COMSPEC, which leaves the line to sh.
  ScopedEnv comspec("COMSPEC", nullptr);
  EXPECT_EQ(run_shell_command("               "), 0);
  run_shell_command("echo ran > marker   ");
  EXPECT_EQ(testing_support::read_file(dir / "marker"), "ran\n");
}

}  // namespace
}  // namespace platform
