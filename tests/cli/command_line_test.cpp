// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "cli/interpreter_command_line.h"
#include "cli/options.h"
#include "setup/command_line.h"
#include "version.h"

namespace {

using cli::Request;
using Words = std::vector<std::string>;

// Feeds lists of words to the command line readers of three programs and compares what comes back:
// a request to run, show help, show the version or report a usage error, along with the error text
// or the words to work on. A word that settles the request ends the reading, so --help before an
// unknown option still gives help. The last tests check the texts built from a program's name and
// the version. In a ManagerCase one string serves as error or command, depending on the request.
struct ManagerCase {
  Words args;
  Request request;
  std::string error_or_command;
  Words command_args;
};

TEST(ManagerCommandLine, TellsTheScreenOptionsAndCommandsApart) {
  const ManagerCase cases[] = {
      {{}, Request::Run, "", {}},
      {{"--help"}, Request::Help, "", {}},
      {{"-h"}, Request::Help, "", {}},
      {{"--version"}, Request::Version, "", {}},
      {{"-V"}, Request::Version, "", {}},
      {{"--vers"}, Request::Version, "", {}},
      {{"--help", "--bogus"}, Request::Help, "", {}},
      {{"--bogus"}, Request::UsageError, "unrecognized option '--bogus'", {}},
      {{"--bogus=3"}, Request::UsageError, "unrecognized option '--bogus'", {}},
      {{"-x"}, Request::UsageError, "invalid option -- 'x'", {}},
      {{"-xV"}, Request::UsageError, "invalid option -- 'x'", {}},
      {{"--help=1"}, Request::UsageError, "option '--help' takes no value", {}},
      // The words after a command word are the command's, options included.
      {{"merge", "--all", "--dry-run"}, Request::Run, "merge", {"--all", "--dry-run"}},
      {{"check", "3", "--help"}, Request::Run, "check", {"3", "--help"}},
      {{"--", "all-files"}, Request::Run, "all-files", {}},
      {{"-"}, Request::Run, "-", {}},
  };
  for (const ManagerCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    app::ManagerCommand m = app::read_manager_command_line(c.args);
    EXPECT_EQ(m.request, c.request);
    // The shared string is the error text here and the command word otherwise; after a usage error
    // the command and its words are not looked at.
    if (c.request == Request::UsageError) {
      EXPECT_EQ(m.error, c.error_or_command);
    } else {
      EXPECT_EQ(m.command, c.error_or_command);
      EXPECT_EQ(m.args, c.command_args);
    }
  }
}

// Words are taken from left to right, and a result keeps what was read before it was settled:
// --demo board is an error with demo still true, while --version --demo leaves demo false.
TEST(SetupCommandLine, TakesOnlyTheDemoFlag) {
  struct Case {
    Words args;
    Request request;
    bool demo;
    std::string error;
  };
  const Case cases[] = {
      {{}, Request::Run, false, ""},
      {{"--demo"}, Request::Run, true, ""},
      {{"--version", "--demo"}, Request::Version, false, ""},
      {{"--demo", "board"}, Request::UsageError, true, "unexpected argument 'board'"},
      {{"--demo=yes"}, Request::UsageError, false, "option '--demo' takes no value"},
      {{"-d"}, Request::UsageError, false, "invalid option -- 'd'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    setup::SetupCommand s = setup::read_setup_command_line(c.args);
    EXPECT_EQ(s.request, c.request);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.demo, c.demo);
  }
}

TEST(InterpreterCommandLine, JoinsTheWordsAfterSlashC) {
  struct Case {
    Words args;
    Request request;
    std::string line;
    std::string error;
  };
  const Case cases[] = {
      {{"/C", "DIR C:\\FILES > C:\\LIST.TMP"}, Request::Run, "DIR C:\\FILES > C:\\LIST.TMP", ""},
      {{"/c", "DEL", "C:\\X\\A.ZIP"}, Request::Run, "DEL C:\\X\\A.ZIP", ""},
      {{"/C", "--help"}, Request::Run, "--help", ""},
      {{"--help"}, Request::Help, "", ""},
      {{}, Request::UsageError, "", "missing /C and the command line"},
      {{"DIR"}, Request::UsageError, "", "expected /C before the command line, not 'DIR'"},
      {{"/C"}, Request::UsageError, "", "missing the command line after /C"},
      {{"--version=2"}, Request::UsageError, "", "option '--version' takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    cli::InterpreterCommand i = cli::read_interpreter_command_line(c.args);
    EXPECT_EQ(i.request, c.request);
    EXPECT_EQ(i.line, c.line);
    EXPECT_EQ(i.error, c.error);
  }
}

TEST(CommandLineTexts, NameTheProgramAndTheProjectVersion) {
  EXPECT_EQ(cli::version_text("qorcmd"),
            "qorcmd (QOR File Area Manager) " + std::string(qor::kVersion) + "\n");
  EXPECT_EQ(cli::usage_error_text("qormgr", "unknown command 'x'"),
            "qormgr: unknown command 'x'\nTry 'qormgr --help' for more information.\n");
}

// --version, the banner and the package (the install test compares the
// package's version with --version) show the same version.
TEST(CommandLineTexts, TheBannerAndVersionShowOneVersion) {
  std::string banner(qor::kBannerLine);
  EXPECT_EQ(banner.size(), 80u);
  // rfind with position 0 looks at the start of the banner alone, so this is a test for a prefix.
  EXPECT_EQ(banner.rfind("  QOR File Area Manager 1.0  -  ", 0), 0u) << banner;
  // The version stands as a literal here and in the checks before and after, so a new version
  // means changing all three.
  EXPECT_EQ(qor::kVersion, "1.0");
  EXPECT_EQ(cli::version_text("qormgr"), "qormgr (QOR File Area Manager) 1.0\n");
}

}  // namespace
