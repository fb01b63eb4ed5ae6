// SPDX-License-Identifier: GPL-3.0-or-later
// The manager on a board whose files grew to gigabytes (sparse files): it
// stays small and quick, reads only the start of its own small files with a
// notice, and ends with the report of code 7 for a descriptions file it
// cannot hold, writing nothing.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/app_harness.h"
#include "support/big_files.h"
#include "support/small_disk.h"

namespace {

using namespace testing_support;

constexpr std::uintmax_t kHuge = kHugeFileBytes;
constexpr bool kSanitized = kAddressSanitized;

// In a child process, 200 MB of address space beyond what the test program
// already has (not with the sanitizers, whose shadow memory needs far more).
void hold_to_200_mb_more() {
  if (kSanitized) return;
  std::ifstream status("/proc/self/status");
  std::uint64_t kib = 0;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) kib = std::stoull(line.substr(7));
  const rlim_t bytes = static_cast<rlim_t>((kib << 10) + (200u << 20));
  struct rlimit as {
    bytes, bytes
  };
  ::setrlimit(RLIMIT_AS, &as);
}

void write_board(Harness& h) {
  ConfigBytes b;
  b.area_order('N')
      .all_files_list("ALLFILES.TXT")
      .board_name("Board")
      .last_active_area(1)
      .startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GAMES");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"DOOM.ZIP The shooter"}));
}

bool report(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "not so: %s\n", what.c_str());
  return ok;
}

TEST(BigFiles, ADescriptionsFileOfGigabytesEndsInCode7AndIsLeftAsItIs) {
  Harness h("");
  write_board(h);
  std::filesystem::resize_file(h.board / "GAMES/FILES.BBS", kHuge);
  const auto before = std::filesystem::last_write_time(h.board / "GAMES/FILES.BBS");
  int status = in_child([&] {
    hold_to_200_mb_more();
    const int code = h.run();
    return report(code == 7, "exit status " + std::to_string(code)) &&
           report(h.terminal.last().row_trimmed(7) ==
                      "Please record ERROR CODE  7  then MODEM or WRITE to Wendlow",
                  h.terminal.last().row_trimmed(7));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::filesystem::file_size(h.board / "GAMES/FILES.BBS"), kHuge);
  EXPECT_EQ(std::filesystem::last_write_time(h.board / "GAMES/FILES.BBS"), before);
}

TEST(BigFiles, AnOwnFileOfGigabytesIsReadForItsStartWithANoticeBeforeTheMenu) {
  for (const char* file : {"QORMGR.TAG", "QORMGR.TRP", ".qormgr.ini"}) {
    Harness h("\n");
    write_board(h);
    write_file(h.board / file, "");
    std::filesystem::resize_file(h.board / file, kHuge);
    int status = in_child([&] {
      hold_to_200_mb_more();
      h.run();
      const std::string notice = std::string("Only the first 64 KiB of ") + file +
                                 " were read; the rest of the file is ignored.";
      return report(h.prompt_count() >= 2, "two prompts") &&
             report(h.prompt(0).row_trimmed(3) == notice, h.prompt(0).row_trimmed(3)) &&
             report(h.last_prompt().row_trimmed(3).find("*****   QOR File Area Manager   *****") !=
                        std::string::npos,
                    "the main menu: " + h.last_prompt().row_trimmed(3));
    });
    EXPECT_EQ(status, 0) << file;
    EXPECT_EQ(std::filesystem::file_size(h.board / file), kHuge) << file;
  }
}

// A file the manager may read whole but whose lines, each a string of its
// own, need more memory than the process has: the step's allocation fails.
TEST(BigFiles, MemoryRunningOutEndsInTheReportOfCode7) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory needs an unbounded address space";
  Harness h("");
  write_board(h);
  {
    std::ofstream out(h.board / "GAMES/FILES.BBS", std::ios::binary);
    const std::string lines = [] {
      std::string s;
      for (int i = 0; i < 4096; ++i) s += "A\r\n";
      return s;
    }();
    for (int i = 0; i < 40 * 1024 * 1024 / static_cast<int>(lines.size()); ++i) out << lines;
  }
  const std::string before = read_file(h.board / "GAMES/FILES.BBS");
  int status = in_child([&] {
    hold_to_200_mb_more();
    const int code = h.run();
    return report(code == 7, "exit status " + std::to_string(code)) &&
           report(h.terminal.last().row_trimmed(7) ==
                      "Please record ERROR CODE  7  then MODEM or WRITE to Wendlow",
                  h.terminal.last().row_trimmed(7));
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(read_file(h.board / "GAMES/FILES.BBS") == before);
}

}  // namespace
