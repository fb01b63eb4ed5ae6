// SPDX-License-Identifier: GPL-3.0-or-later
// `qormgr merge` run in this process with a fault in one stage of the merge:
// the area is merged again from its start where the stage can recover (a
// directory --create-dirs makes), and is otherwise skipped with the board as
// it was, no listing or temporary file left.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_board.h"
#include "platform/file_io.h"

namespace {

using namespace testing_support;

struct Reported {
  std::string out, err;
  int status = -1;
};

Reported merge_here(const std::vector<std::string>& args) {
  Reported r;
  batch::Reporter report{[&](std::string_view s) { r.out += s; },
                         [&](std::string_view s) { r.err += s; },
                         [&](std::string_view s) { r.out += s; }};
  std::vector<std::string> words{"merge"};
  words.insert(words.end(), args.begin(), args.end());
  r.status = batch::run_command(words, report);
  return r;
}

// The directory missing when the run starts.
enum class Gone { None, FilesDirectory, ListDirectory };

TEST(MergeFaults, EachStageRecoversOrSkipsTheAreaWhole) {
  const struct {
    const char* stage;
    std::vector<std::string> args;
    Gone gone;
    std::unique_ptr<platform::InjectedFault> (*fault)();
    int status;
    std::string err;  // what the run reports of the fault
    std::string out;  // a line of its progress, or empty
    std::vector<std::string> written;
  } cases[] = {
      {"capture: the files directory is missing",
       {"1"},
       Gone::FilesDirectory,
       [] { return std::unique_ptr<platform::InjectedFault>(); },
       1,
       "qormgr: Games: the files directory GAMES\\ does not exist; skipped (--create-dirs "
       "creates it)",
       "",
       {"OLD.ZIP the old game"}},
      // A files directory made anew would be empty, and the merge would take
      // every entry away: while the descriptions file lists files, it is
      // not made.
      {"capture: not made while the descriptions file lists files",
       {"--create-dirs", "1"},
       Gone::FilesDirectory,
       [] { return std::unique_ptr<platform::InjectedFault>(); },
       1,
       "qormgr: Games: the files directory GAMES\\ does not exist, and LISTS\\FILES.BBS lists "
       "files; skipped (not created: a merge of an empty folder would remove their entries)",
       "",
       {"OLD.ZIP the old game"}},
      {"gather: the list directory is missing",
       {"1"},
       Gone::ListDirectory,
       [] { return std::unique_ptr<platform::InjectedFault>(); },
       1,
       "qormgr: Games: the list directory LISTS\\ does not exist; skipped (--create-dirs creates "
       "it)",
       "",
       {}},
      {"gather: made, then merged from its start",
       {"--create-dirs", "1"},
       Gone::ListDirectory,
       [] { return std::unique_ptr<platform::InjectedFault>(); },
       0,
       "",
       "Games: created ",
       {"NEW.ZIP", "OLD.ZIP"}},
      {"write: the merged list cannot be kept",
       {"1"},
       Gone::None,
       [] { return std::make_unique<platform::InjectedFault>(platform::FaultAt::Sync, EIO); },
       1,
       "qormgr: Games: error 57 (",
       "",
       {"OLD.ZIP the old game"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    TempDir board;
    write_batch_board(
        board.path(),
        {{"GAMES", "Games", 'A', {"OLD.ZIP", "NEW.ZIP"}, {"OLD.ZIP the old game"}, 'Y', "LISTS"}});
    if (c.gone != Gone::ListDirectory) {
      make_dir(board / "LISTS");
      write_file(board / "LISTS/FILES.BBS", crlf({"OLD.ZIP the old game"}));
    }
    if (c.gone == Gone::FilesDirectory) std::filesystem::remove_all(board / "GAMES");
    Reported r;
    {
      const std::unique_ptr<platform::InjectedFault> fault = c.fault();
      r = merge_here(c.args);
    }
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    if (!c.out.empty()) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    if (c.written.empty()) {
      EXPECT_FALSE(exists(board / "LISTS"));
    } else {
      EXPECT_EQ(read_file(board / "LISTS/FILES.BBS"), crlf(c.written));
    }
    if (c.gone != Gone::FilesDirectory) {
      EXPECT_EQ(names_in(board / "GAMES"), (std::vector<std::string>{"NEW.ZIP", "OLD.ZIP"}));
    } else {
      EXPECT_FALSE(exists(board / "GAMES"));
    }
  }
}

}  // namespace
