// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the board grown to gigabytes (sparse, as an uploader or a broken
// disk could leave them): a batch run stays small and quick, reads only what
// it can hold, says so, and writes nothing it could not read whole.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_board.h"
#include "platform/program.h"
#include "support/big_files.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

constexpr std::uintmax_t kHuge = kHugeFileBytes;
constexpr bool kSanitized = kAddressSanitized;

// qormgr as run_qormgr runs it, but held to 200 MB of address space (the
// sanitizers' shadow memory needs far more, so not in their build) and to
// 20 s of processor time.
Ran run_small(const std::string& dir, const std::vector<std::string>& args) {
  const std::string program = platform::own_directory() + "/../bin/qormgr";
  TempDir outputs(false);
  const std::string out = outputs / "out", err = outputs / "err";
  pid_t pid = ::fork();
  if (pid == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(o, 1), ::dup2(e, 2), ::dup2(in, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    struct rlimit memory {
      200u << 20, 200u << 20
    }, cpu{20, 20};
    if (!kSanitized) ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CPU, &cpu);
    std::vector<std::string> copies(args);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Ran r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

TEST(BigFiles, AnOwnFileOfGigabytesIsReadForItsFirst64KiBWithANotice) {
  for (const char* file : {"QORMGR.TAG", "QORMGR.TRP", ".qormgr.ini"}) {
    TempDir board(false);
    write_batch_board(board.path(), four_areas());
    if (!exists(board / file)) write_file(board / file, "diz_descriptions=no\r\n");
    std::filesystem::resize_file(board / file, kHuge);
    Ran r = run_small(board.path(), {"merge", "Misc"});
    EXPECT_EQ(r.status, 0) << file << ": " << r.err;
    EXPECT_EQ(r.err, std::string("qormgr: ") + file + ": only the first 64 KiB read\n") << file;
    EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n") << file;
    EXPECT_EQ(std::filesystem::file_size(board / file), kHuge) << file;
  }
}

TEST(BigFiles, ADescriptionsFileOfGigabytesIsTooLargeAndLeftAsItIs) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } runs[] = {
      {{"merge", "--all"}, "qormgr: Games: error 7 ("},
      {{"merge", "--all", "--dry-run"}, "qormgr: Games: error 7 ("},
      {{"check", "--all"}, "qormgr: Games: cannot be read: "},
      {{"all-files"}, "qormgr: Games: error 7 ("},
  };
  for (const auto& run : runs) {
    const std::string what = run.args[0] + (run.args.size() > 2 ? " " + run.args[2] : "");
    TempDir board(false);
    write_batch_board(board.path(), four_areas());
    std::filesystem::resize_file(board / "GAMES/FILES.BBS", kHuge);
    const auto before = std::filesystem::last_write_time(board / "GAMES/FILES.BBS");
    Ran r = run_small(board.path(), run.args);
    EXPECT_EQ(r.status, 1) << what << ": " << r.err;
    EXPECT_EQ(r.err.rfind(run.said, 0), 0u) << what << ": " << r.err;
    EXPECT_NE(r.err.find("too large to read"), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(std::filesystem::file_size(board / "GAMES/FILES.BBS"), kHuge) << what;
    EXPECT_EQ(std::filesystem::last_write_time(board / "GAMES/FILES.BBS"), before) << what;
    EXPECT_FALSE(exists(board / "GAMES/QORMGRTM.TMP")) << what;
    if (run.args[0] == "merge" && run.args.size() == 2) {
      // The other areas are merged all the same.
      EXPECT_NE(r.out.find("Misc: 1 name added, 1 line removed, written"), std::string::npos)
          << r.out;
      EXPECT_EQ(read_file(board / "MISC/FILES.BBS"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"}));
    }
  }
}

// Short lines make many more bytes of views than of text: a file the run
// may read whole can still need more memory than it has.
TEST(BigFiles, MemoryRunningOutSkipsTheAreaWithAMessage) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory needs an unbounded address space";
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  std::string lines;
  for (int i = 0; i < 4096; ++i) lines += "A\r\n";
  std::string text;
  while (text.size() < (40u << 20)) text += lines;
  write_file(board / "GAMES/FILES.BBS", text);
  Ran r = run_small(board.path(), {"merge", "--all"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "qormgr: Games: out of memory; skipped, nothing written\n");
  EXPECT_TRUE(read_file(board / "GAMES/FILES.BBS") == text);
  EXPECT_NE(r.out.find("Misc: 1 name added, 1 line removed, written"), std::string::npos) << r.out;
}

}  // namespace
