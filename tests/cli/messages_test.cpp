// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs say on standard error, run as processes: each
// message begins with the program's name, a usage error ends with the
// pointer to --help, and each says what to do.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_board.h"
#include "platform/program.h"

namespace {

using namespace testing_support;

// Starts the real programs as child processes, each case in a new directory with the board it asks
// for, and compares standard error, exit status and at times one line of standard output.
// make_board lays out the files, run starts the program with /dev/null or a pseudo-terminal as its
// input and gathers the output through files, and the table in the test holds the expected texts.
// In that table status 2 goes with usage errors and with a merge where QORMGR.DAT is missing, 1
// with other refusals and with findings, 0 with success.
enum class Board { None, FourAreas, NoAreas, OneLine, UtilitiesGone };
enum class Input { Null, Terminal };

// err is compared as a whole, so an empty one asks for silence on standard error; out_line is
// looked for only when it is not empty.
struct Case {
  const char* program;
  std::vector<std::string> args;
  Board board;
  Input input;
  const char* term;  // TERM, or nullptr to leave it as it is
  std::string err;
  int status;
  std::string out_line = "";  // a line stdout must hold
};

struct Result {
  int status = -1;
  std::string out, err;
};

// Drains the terminal's other side until the program has ended.
int wait_draining(pid_t pid, int master) {
  int status = 0;
  for (;;) {
    // Waits at most 50 ms for output, so the loop also gets to ask whether the program has ended.
    // Without the reading, a program that fills the terminal's buffer would block and never end.
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buf[512];
      // The read fails or gives nothing once the other side is closed; what is left is to wait for
      // the end, this time blocking.
      if (::read(master, buf, sizeof buf) <= 0) {
        ::waitpid(pid, &status, 0);
        return status;
      }
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
  }
}

Result run(const Case& c, const std::string& dir) {
  const std::string program = platform::own_directory() + "/../bin/" + c.program;
  TempDir outputs(false);
  const std::string out = outputs / "out", err = outputs / "err";
  // Runs in the child and does not return: it ends in execv or in _exit, so the test's own code
  // never goes on in a second process.
  auto start = [&] {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Under a terminal, forkpty has already made the terminal descriptors 0 and 1, so they stay
    // and the out file remains empty; standard error goes to its file in both cases.
    if (c.input == Input::Null) {
      int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, 0), ::dup2(o, 1);
    }
    ::dup2(e, 2);
    // 126 here and 127 after execv differ from the 0, 1 and 2 the cases expect, so a program that
    // never started cannot pass.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // Only the system's terminal types, none of the user's own.
    ::unsetenv("TERMINFO");
    ::unsetenv("TERMINFO_DIRS");
    ::setenv("HOME", dir.c_str(), 1);
    if (c.term) ::setenv("TERM", c.term, 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // execv takes pointers to char that is not const, so the words are copied; the copy must live
    // until the call, as argv only points into it.
    std::vector<std::string> words(c.args);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  };
  int status = 0;
  if (c.input == Input::Terminal) {
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) start();
    status = wait_draining(pid, master);
    ::close(master);
  } else {
    pid_t pid = ::fork();
    if (pid == 0) start();
    ::waitpid(pid, &status, 0);
  }
  Result r;
  // A program killed by a signal has no exit status; -1 matches none of the expected ones.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

void make_board(Board board, const std::string& dir) {
  switch (board) {
    case Board::None:
      break;
    case Board::FourAreas:
      write_batch_board(dir, four_areas());
      break;
    case Board::NoAreas:
      write_batch_board(dir, {});
      break;
    case Board::UtilitiesGone:
      write_batch_board(dir, four_areas());
      // Removed after the configuration is written, so the area is still assigned but its
      // directory is gone.
      std::filesystem::remove_all(dir + "/UTILS");
      break;
    case Board::OneLine:
      write_batch_board(dir, {{"UP", "Uploads", 'A', {"A.ZIP"}, {"A.ZIP An upload"}}});
      break;
  }
}

// A terminfo entry lies in a directory named by its first letter: putty is looked for as p/putty
// in three places.
bool system_has_terminal_type(const char* term) {
  for (const char* dir : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"})
    if (exists(std::string(dir) + "/" + term[0] + "/" + term)) return true;
  return false;
}

std::string try_help(const std::string& program) {
  return "Try '" + program + " --help' for more information.\n";
}

TEST(Messages, EachNamesItsProgramAndSaysWhatToDo) {
  const std::string cursor =
      "; it needs a terminal with cursor addressing, such as TERM=xterm or TERM=linux\n";
  const std::string no_entry = " is not a terminal type known here (no terminfo entry)";
  // clang-format off
  const Case cases[] = {
      {"qormgr", {}, Board::None, Input::Null, nullptr,
       "qormgr: needs a terminal; start it from a terminal window\n", 1},
      {"qormgrsu", {}, Board::None, Input::Null, nullptr,
       "qormgrsu: needs a terminal; start it from a terminal window\n", 1},
      {"qormgrsu", {}, Board::None, Input::Terminal, "dumb",
       "qormgrsu: TERM=dumb cannot place the cursor" + cursor, 1},
      {"qormgr", {}, Board::FourAreas, Input::Terminal, "no-such-terminal",
       "qormgr: TERM=no-such-terminal" + no_entry + cursor, 1},
      // A type that Debian ships in a package of its own names the package.
      {"qormgr", {}, Board::FourAreas, Input::Terminal, "putty",
       "qormgr: TERM=putty" + no_entry + "; install the package ncurses-term for it\n", 1},
      {"qormgrsu", {}, Board::None, Input::Terminal, "putty-256color",
       "qormgrsu: TERM=putty-256color" + no_entry + "; install the package ncurses-term for it\n",
       1},
      {"qormgr", {"merge"}, Board::FourAreas, Input::Null, nullptr,
       "qormgr: name at least one area, or give '--all'\n" + try_help("qormgr"), 2},
      {"qormgr", {"merge", "--all", "--wait"}, Board::FourAreas, Input::Null, nullptr,
       "qormgr: merge: option '--wait' needs a value\n" + try_help("qormgr"), 2},
      {"qormgr", {"frobnicate"}, Board::None, Input::Null, nullptr,
       "qormgr: unknown command 'frobnicate'\n" + try_help("qormgr"), 2},
      {"qormgrsu", {"extra"}, Board::None, Input::Null, nullptr,
       "qormgrsu: unexpected argument 'extra'\n" + try_help("qormgrsu"), 2},
      {"qorcmd", {}, Board::None, Input::Null, nullptr,
       "qorcmd: missing /C and the command line\n" + try_help("qorcmd"), 2},
      {"qormgr", {"check", "--all"}, Board::NoAreas, Input::Null, nullptr,
       "qormgr: no file area is assigned on this board; nothing to check\n", 1},
      {"qormgr", {"check"}, Board::NoAreas, Input::Null, nullptr,
       "qormgr: no file area is assigned on this board; nothing to check\n", 1},
      {"qormgr", {"merge", "--all"}, Board::None, Input::Null, nullptr,
       "qormgr: no QORMGR.DAT in this directory; run qormgrsu to set up the board\n", 2},
      // A missing directory names the option that creates it.
      {"qormgr", {"merge", "Utilities"}, Board::UtilitiesGone, Input::Null, nullptr,
       "qormgr: Utilities: the files directory UTILS\\ does not exist; skipped "
       "(--create-dirs creates it)\n", 1},
      {"qormgr", {"all-files"}, Board::UtilitiesGone, Input::Null, nullptr,
       "qormgr: Utilities: the list directory UTILS\\ does not exist; skipped "
       "(qormgr merge --create-dirs creates it)\n", 1},
      {"qormgr", {"check", "Utilities"}, Board::UtilitiesGone, Input::Null, nullptr,
       "qormgr: Utilities: the files directory UTILS\\ does not exist "
       "(qormgr merge --create-dirs creates it)\n", 1},
      // Counts agree with their nouns.
      {"qormgr", {"all-files"}, Board::OneLine, Input::Null, nullptr, "", 0,
       "Uploads: 1 line listed"},
      {"qormgr", {"check", "Games"}, Board::FourAreas, Input::Null, nullptr, "", 1,
       "Games: 3 findings"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string shown = c.program;
    for (const std::string& a : c.args) shown += " " + a;
    if (c.term) shown = "TERM=" + std::string(c.term) + " " + shown;
    SCOPED_TRACE(shown);
    // The hint to install the package is expected only while the entry is missing; where the entry
    // is installed, these cases are left out.
    if (c.term && std::string(c.term).rfind("putty", 0) == 0 && system_has_terminal_type(c.term))
      continue;  // ncurses-term is installed here
    TempDir dir(false);
    make_board(c.board, dir.path());
    Result r = run(c, dir.path());
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    if (!c.out_line.empty()) {
      // The line ends put around both sides make this a match of a whole line, the first one
      // included: "Old Games: 3 findings" would not pass for "Games: 3 findings".
      EXPECT_NE(("\n" + r.out).find("\n" + c.out_line + "\n"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
