// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr tic: files that come by file echo, with TIC files written here from
// the format's keywords, land in their areas with their long descriptions;
// every refusal holds the TIC and its file and touches nothing else; a
// stopped run is finished by the next; the dry run changes nothing.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "batch/batch_board.h"
#include "platform/program.h"

namespace {

using testing_support::AreaSpec;
using testing_support::crlf;
using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::snapshot;
using testing_support::start_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;
using testing_support::write_file;

// CRC-32 bit by bit, as the format states it: the tests' own reckoning.
std::uint32_t crc32(const std::string& bytes) {
  // The register starts with all bits set and the result is complemented at the end, so an empty
  // file reckons to 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The inner subtraction gives all ones when the low bit is set and 0 otherwise, so the
    // reversed polynomial is mixed in only for a set bit, without a branch. Eight rounds use up
    // one byte, lowest bit first.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Eight capital digits with leading zeros, so 0xAB becomes 000000AB. The buffer has room for these
// and the closing NUL.
std::string hex(std::uint32_t n) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", n);
  return s;
}

// A board of its own for each run, with two areas, an inbound folder and the settings that tie
// echoes to areas. The constructor lays out everything but the arrivals; a test then adds those
// with arrive() or writes them by hand, and must do so before it starts qormgr.
struct EchoBoard {
  TempDir dir{false};

  // The extra text goes behind the settings as it is, so it has to bring its own line ends.
  explicit EchoBoard(const std::string& extra = "") {
    // The letters choose where new entries go: E puts them at the end of Games, A sorts them into
    // Utils. Tests below rely on both.
    write_batch_board(dir.path(),
                      {AreaSpec{"GAMES", "Games", 'E', {"OLD.ZIP"}, {"OLD.ZIP The old game"}},
                       AreaSpec{"UTILS", "Utils", 'A', {"ZIPPER.EXE"}, {"ZIPPER.EXE A zipper"}}});
    std::filesystem::create_directories(dir / "INBOUND");
    // One echo names its area by name, the other by number. The echo names and the password are in
    // another case here than in the TICs, so a run that ends well also shows that case does not
    // count.
    write_file(dir / ".qormgr.ini",
               crlf({"tic_inbound=INBOUND", "tic_area=GamesEcho Games", "tic_area=UTILECHO 2",
                     "tic_password=2:5020/1 Secret", "diz_layout=lines"}) +
                   extra);
  }

  std::string inbound(const std::string& name) const { return dir / ("INBOUND/" + name); }

  // The file in the inbound folder and its TIC, CR LF or LF lines.
  void arrive(const std::string& tic_name, const std::string& file, const std::string& bytes,
              const std::vector<std::string>& more, bool lf = false) {
    // Size and CRC below are reckoned from these same bytes, so the TIC always fits its file. A
    // test that needs a mismatch has to write its own TIC.
    write_file(inbound(file), bytes);
    // Keywords come in mixed case on purpose of the check, and Seenby comes twice: unlike a second
    // Area, a repeated Seenby does not get the TIC held.
    std::vector<std::string> lines = {"area GAMESECHO",
                                      "AreaDesc Games of the net",
                                      "File " + file,
                                      "Size " + std::to_string(bytes.size()),
                                      "CRC " + hex(crc32(bytes)),
                                      "Origin 2:5020/1",
                                      "From 2:5020/1",
                                      "Pw secret",
                                      "Path 2:5020/1 1704067200",
                                      "Seenby 2:5020/1",
                                      "SEENBY 2:5020/2"};
    // These lines are added and replace nothing, so a second Area among them would have the TIC
    // refused.
    lines.insert(lines.end(), more.begin(), more.end());
    std::string text;
    for (const std::string& l : lines) text += l + (lf ? "\n" : "\r\n");
    write_file(inbound(tic_name), text);
  }
};

TEST(Tic, AGoodTicPutsItsFileIntoItsAreaWithItsLongDescription) {
  // Both line ends must lead to the same result, and the list on the board has CR LF either way.
  for (bool lf : {false, true}) {
    EchoBoard b;
    b.arrive("AB000001.TIC", "SPACE.ZIP", "the space game",
             {"Desc Space game", "LDesc Space game v2.0", "ldesc   for two players", "Magic SPACE"},
             lf);
    const Ran r = run_qormgr(b.dir.path(), {"tic"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so any further line would fail the test.
    EXPECT_EQ(r.out, "Games: SPACE.ZIP added from GAMESECHO\n");
    EXPECT_EQ(read_file(b.dir / "GAMES/SPACE.ZIP"), "the space game");
    EXPECT_FALSE(std::filesystem::exists(b.inbound("SPACE.ZIP")));
    EXPECT_FALSE(std::filesystem::exists(b.inbound("AB000001.TIC")));
    const std::string files = read_file(b.dir / "GAMES/FILES.BBS");
    // Finding the text at position 0 means the list starts with it: the old entry stays first and
    // the new one follows, as placement E asks.
    EXPECT_EQ(files.rfind("OLD.ZIP The old game\r\nSPACE.ZIP", 0), 0u) << files;
    // Only the first LDesc line holds "v2.0", so this text cannot have come from Desc.
    EXPECT_NE(files.find("Space game v2.0\r\n"), std::string::npos) << files;
    // One blank parts the keyword from its text; the other two belong to the description and must
    // still stand before it.
    EXPECT_NE(files.find("  for two players\r\n"), std::string::npos) << files;
  }
}

TEST(Tic, ReplacesAFileOrAWildcardAndASecondEchoGoesToItsArea) {
  EchoBoard b;
  // The entry gets a second description line, so that the test can tell whether a replaced entry
  // goes away with its continuation lines.
  write_file(b.dir / "GAMES/SPACE1.ZIP", "version 1");
  write_file(b.dir / "GAMES/FILES.BBS",
             crlf({"OLD.ZIP The old game", "SPACE1.ZIP Space 1", " its second line"}));
  // The wildcard fits SPACE1.ZIP and also the arriving SPACE2.ZIP itself; only the older file may
  // go.
  b.arrive("AB000001.TIC", "SPACE2.ZIP", "version 2", {"Desc Space 2", "Replaces SPACE?.ZIP"});
  // The file replaces its own name. Without the Replaces line the TIC would be held, because
  // OLD.ZIP is already in Games.
  b.arrive("AB000002.TIC", "OLD.ZIP", "the old game, newer",
           {"Desc Old game 2", "Replaces OLD.ZIP"});
  // Written by hand because arrive() always names GAMESECHO. This TIC has no Size, From or Pw line
  // and is still taken.
  write_file(b.inbound("ZIP2.EXE"), "zipper 2");
  write_file(b.inbound("AB000003.TIC"), crlf({"Area utilecho", "File ZIP2.EXE", "Desc Zipper 2",
                                              "Crc " + hex(crc32("zipper 2"))}));
  const Ran r = run_qormgr(b.dir.path(), {"tic"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string games = read_file(b.dir / "GAMES/FILES.BBS");
  EXPECT_EQ(games.find("SPACE1.ZIP"), std::string::npos) << games;
  EXPECT_EQ(games.find(" its second line"), std::string::npos) << games;
  // The search takes in the line end and the old wording, so it cannot match the new description
  // "Old game 2".
  EXPECT_EQ(games.find("The old game\r\n"), std::string::npos) << games;
  // New entries have four blanks between name and description, while the board's first entries
  // have one.
  EXPECT_NE(games.find("SPACE2.ZIP    Space 2\r\n"), std::string::npos) << games;
  EXPECT_NE(games.find("OLD.ZIP    Old game 2\r\n"), std::string::npos) << games;
  EXPECT_EQ(read_file(b.dir / "GAMES/OLD.ZIP"), "the old game, newer");
  // The replaced files are kept in the hold folder with the reason.
  EXPECT_EQ(read_file(b.dir / "HOLD/SPACE1.ZIP"), "version 1");
  // These are the bytes the board was built with, so the hold folder has the file from before the
  // exchange and not the newcomer.
  EXPECT_EQ(read_file(b.dir / "HOLD/OLD.ZIP"), "data of OLD.ZIP");
  EXPECT_NE(read_file(b.dir / "HOLD/FILES.BBS").find("from echo GAMESECHO: replaced by SPACE2.ZIP"),
            std::string::npos);
  // The other echo's area sorts its entries.
  EXPECT_EQ(read_file(b.dir / "UTILS/FILES.BBS"),
            crlf({"ZIP2.EXE    Zipper 2", "ZIPPER.EXE A zipper"}));
}

TEST(Tic, EveryRefusalHoldsTheTicAndItsFileAndTouchesNothingElse) {
  // Each case spoils one thing in a good TIC. The reason is matched as the beginning of the
  // message after "held: ", so the CRC case can stop before the value found.
  const struct {
    const char* what;
    std::vector<std::string> changed;  // lines put in place of the good ones of their keywords
    const char* reason;
    // Whether GAME.ZIP ends up in HOLD. It is false where the TIC names another file, and also for
    // the doubled Area, where the TIC is held but GAME.ZIP is not.
    bool file_held;
  } cases[] = {
      {"an echo no area takes", {"Area NOSUCHECHO"}, "unknown echo NOSUCHECHO", true},
      {"a CRC that does not match", {"Crc DEADBEEF"}, "CRC DEADBEEF expected, ", true},
      {"a size that does not match", {"Size 3"}, "size 3 expected, 8 found", true},
      {"no file", {"File NOTHERE.ZIP"}, "no such file NOTHERE.ZIP", false},
      {"a wrong password", {"Pw guess"}, "wrong password from 2:5020/1", true},
      {"a name that leads out", {"File ../../QORMGR.DAT"}, "file name is a path", false},
      {"an absolute name", {"File /etc/passwd"}, "file name is a path", false},
      {"a drive", {"File C:GAME.ZIP"}, "file name is a path", false},
      {"Area twice", {"AREA UTILECHO"}, "Area given twice", false},
      {"a name already in the area",
       {"File OLD.ZIP", "Size 9", "Crc " + hex(crc32("other old"))},
       "already in Games",
       false},
  };
  for (const auto& c : cases) {
    EchoBoard b;
    // Both files lie in the inbound folder in every case, so a case can switch to OLD.ZIP just by
    // changing its lines.
    write_file(b.inbound("GAME.ZIP"), "the game");
    write_file(b.inbound("OLD.ZIP"), "other old");
    // The good TIC: "the game" has 8 bytes, and the password differs from the setting only in
    // case.
    std::vector<std::string> lines = {"Area GAMESECHO", "File GAME.ZIP",
                                      "Size 8",         "Crc " + hex(crc32("the game")),
                                      "From 2:5020/1",  "Pw SECRET"};
    // A line of the same keyword as written takes its place; one in
    // another case (AREA) comes in addition.
    for (const std::string& changed : c.changed) {
      // "Area NOSUCHECHO" gives the keyword Area and takes the place of the good line. "AREA
      // UTILECHO" gives AREA, which no line starts with, so it is added and the TIC has two areas.
      const std::string keyword = changed.substr(0, changed.find(' '));
      bool replaced = false;
      for (std::string& l : lines)
        if (!replaced && l.rfind(keyword + " ", 0) == 0) l = changed, replaced = true;
      if (!replaced) lines.push_back(changed);
    }
    write_file(b.inbound("AB000001.TIC"), crlf(lines));
    // Taken after the inputs are written and before the run, so each difference found later comes
    // from qormgr.
    auto board_files = snapshot(b.dir.path());
    // Folders the run may change, and the board's lock file.
    auto passed_over = [](const std::string& path) {
      return path.rfind("INBOUND", 0) == 0 || path.rfind("HOLD", 0) == 0 ||
             path.find("QORMGR.LCK") != std::string::npos;
    };
    const Ran r = run_qormgr(b.dir.path(), {"tic"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(std::string("qormgr: TIC AB000001.TIC: held: ") + c.reason),
              std::string::npos)
        << c.what << ": " << r.err;
    EXPECT_TRUE(std::filesystem::exists(b.dir / "HOLD/AB000001.TIC")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(b.inbound("AB000001.TIC"))) << c.what;
    EXPECT_EQ(std::filesystem::exists(b.dir / "HOLD/GAME.ZIP"), c.file_held) << c.what;
    // The areas and the board's own files are as they were.
    auto after = snapshot(b.dir.path());
    // Looking up a path that is gone adds it to the second snapshot with empty bytes, which is why
    // that one is not const. A lost file with contents therefore shows up as a difference.
    for (const auto& [path, bytes] : board_files) {
      if (passed_over(path)) continue;
      EXPECT_EQ(after[path], bytes) << c.what << ": " << path;
    }
    // The loop above goes through the old paths only; this one finds files the run has newly made.
    for (const auto& [path, bytes] : after) {
      if (passed_over(path)) continue;
      EXPECT_TRUE(board_files.count(path)) << c.what << ": " << path;
    }
  }
}

TEST(Tic, TheDryRunTellsAndChangesNothing) {
  EchoBoard b;
  b.arrive("AB000001.TIC", "SPACE.ZIP", "the space game", {"Desc Space game"});
  // X.ZIP does not exist either, yet the reason expected below is the unknown echo, so the area is
  // looked at before the file.
  write_file(b.inbound("AB000002.TIC"), crlf({"Area NOSUCHECHO", "File X.ZIP"}));
  const auto before = snapshot(b.dir.path());
  const Ran r = run_qormgr(b.dir.path(), {"tic", "--dry-run"});
  // Nothing is passed over here, not even the lock file, so a dry run may not leave one behind.
  EXPECT_EQ(snapshot(b.dir.path()), before);
  EXPECT_NE(r.out.find("Games: SPACE.ZIP would be added from GAMESECHO"), std::string::npos)
      << r.out;
  // The plus sign marks the line that would be added to the descriptions file, in the same form a
  // real run writes.
  EXPECT_NE(r.out.find("+SPACE.ZIP    Space game"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TIC AB000002.TIC: would be held: unknown echo NOSUCHECHO"),
            std::string::npos)
      << r.out;
}

TEST(Tic, AStoppedRunIsFinishedByTheNextAsIfNeverStopped) {
  auto arrive_all = [](EchoBoard& b) {
    for (int i = 0; i < 8; ++i)
      b.arrive("AB00000" + std::to_string(i) + ".TIC", "GAME" + std::to_string(i) + ".ZIP",
               "game " + std::to_string(i) + std::string(3000, 'g'),
               {"Desc Game " + std::to_string(i)});
  };
  // A run nobody stops gives the state that every stopped and repeated run has to reach.
  EchoBoard whole;
  arrive_all(whole);
  ASSERT_EQ(run_qormgr(whole.dir.path(), {"tic"}).status, 0);
  const auto finished = snapshot(whole.dir.path());
  // Where each delay hits depends on the machine, and a run may be over before the signal comes.
  // The checks below hold at whatever point it stops.
  for (int delay_ms : {0, 2, 5, 10, 20, 40}) {
    EchoBoard b;
    arrive_all(b);
    // The negative pid below sends the signal to a whole process group, so start_qormgr has to
    // make its child the leader of one.
    const pid_t pid = start_qormgr(b.dir.path(), {"tic"});
    ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
    ::kill(-pid, SIGKILL);
    // The child is waited for before the folders are looked at, so it can no longer move a file
    // between the two checks.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Each file is in the inbound with its TIC or in its area, never in neither.
    for (int i = 0; i < 8; ++i) {
      const std::string name = "GAME" + std::to_string(i) + ".ZIP";
      const bool in = std::filesystem::exists(b.inbound(name));
      const bool there = std::filesystem::exists(b.dir / ("GAMES/" + name));
      // Two bools that must differ: the test fails when the file is in neither place and also when
      // it is in both.
      EXPECT_NE(in, there) << name << " after " << delay_ms << " ms";
      // The TIC must be there as long as its file waits, or the next run could not place it. Once
      // the file is in its area the TIC may be there or not.
      if (in) {
        EXPECT_TRUE(std::filesystem::exists(b.inbound("AB00000" + std::to_string(i) + ".TIC")))
            << name;
      }
    }
    const Ran r = run_qormgr(b.dir.path(), {"tic"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto now = snapshot(b.dir.path());
    // The loop below visits only the paths of the finished board, so the count is what shows
    // leftovers such as temporary files.
    EXPECT_EQ(now.size(), finished.size()) << delay_ms;
    for (const auto& [path, bytes] : finished)
      if (path.find("QORMGR.LCK") == std::string::npos) {
        EXPECT_EQ(now[path], bytes) << delay_ms << " ms: " << path;
      }
  }
}

}  // namespace
