// SPDX-License-Identifier: GPL-3.0-or-later
// The board's checks of new files in a batch merge: a damaged archive, a
// file the real ClamAV finds with a signature made here, a duplicate by
// bytes or by name are held in the hold folder with their reasons; sound
// files are listed; a scanner that fails or hangs holds the file.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// The path goes into the shell command between single quotes, so it must not hold one itself. If
// the command cannot be started the result is an empty string.
std::string md5_of(const std::string& path) {
  const std::string command = "md5sum '" + path + "' | cut -d' ' -f1";
  FILE* p = ::popen(command.c_str(), "r");
  char buf[64] = {};
  const std::size_t n = p ? std::fread(buf, 1, sizeof buf - 1, p) : 0;
  if (p) ::pclose(p);
  std::string s(buf, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Games holds DOOM.ZIP (listed) and the uploads; Utils holds TOOL.TXT and
// lists TOOLS.DOC.
struct Board {
  TempDir dir{false};
  std::string program = std::string(3000, 'p');

  explicit Board(const std::string& settings) {
    write_batch_board(dir.path(),
                      {AreaSpec{"GAMES", "Games", 'E', {"DOOM.ZIP"}, {"DOOM.ZIP The shooter"}},
                       AreaSpec{"UTILS", "Utils", 'E', {"TOOL.TXT"}, {"TOOLS.DOC Tools"}}});
    write_file(dir / ".qormgr.ini", settings);
  }
  std::string games(const std::string& name) const { return dir / ("GAMES/" + name); }

  // Puts an upload into Games with a description and a program. The parts are made in a folder
  // outside the areas and removed again, so that a merge meets only the finished archive. A failed
  // ASSERT leaves this function but not the test that called it.
  void zip(const std::string& name, bool damaged) {
    const std::string work = dir / "work";
    std::filesystem::create_directories(work);
    write_file(work + "/FILE_ID.DIZ", "The " + name + " upload\r\n");
    write_file(work + "/PROGRAM.EXE", program);
    // -0 stores the files without compression, so the program's bytes lie in the archive as they
    // are and can be found below.
    ASSERT_EQ(
        std::system(("cd '" + work + "' && zip -q -0 '" + games(name) + "' FILE_ID.DIZ PROGRAM.EXE")
                        .c_str()),
        0);
    std::filesystem::remove_all(work);
    if (!damaged) return;
    std::string bytes = read_file(games(name));
    // The first run of 16 letters p is the start of PROGRAM.EXE, as the names and the description
    // hold no such run. Changing one byte inside it keeps every size and the directory right, so
    // the damage shows only when the data is checked against its CRC.
    bytes[bytes.find(std::string(16, 'p')) + 100] = 'q';
    write_file(games(name), bytes);
  }
};

TEST(ArrivalChecks, EachFailedCheckHoldsItsFileWithTheReasonAndSoundFilesAreListed) {
  if (!testing_support::program_installed("clamscan") || !testing_support::program_installed("zip"))
    GTEST_SKIP() << "needs clamscan and zip (make packages)";
  TempDir db_dir(false);
  // Kept in a folder of its own, outside the board; only the copy made below is an upload.
  write_file(db_dir / "BAD.COM", "this file carries the test signature\r\n");
  const std::string db = db_dir / "test.hdb";
  // A line of a ClamAV .hdb file is digest, size and name. Both are taken from the file just
  // written, so the signature matches exactly these bytes. ClamAV itself adds the ".UNOFFICIAL"
  // seen in the reason.
  write_file(db, md5_of(db_dir / "BAD.COM") + ":" +
                     std::to_string(std::filesystem::file_size(db_dir / "BAD.COM")) +
                     ":Qor-Test-Signature\n");
  Board b("arrival_checks=integrity,scan,dupes\r\nscan_command=clamscan --no-summary -d " + db +
          " {}\r\ndiz_descriptions=yes\r\n");
  std::filesystem::copy_file(db_dir / "BAD.COM", b.games("BAD.COM"));
  write_file(b.games("CLEAN.COM"), "nothing to find here\r\n");
  b.zip("SOUND.ZIP", false);
  b.zip("BROKEN.ZIP", true);
  // Two kinds of duplicate: COPY.TXT has the bytes of a file that lies in Utils but is not listed
  // there, while TOOLS.DOC has its own bytes and a name that Utils lists without having the file.
  std::filesystem::copy_file(b.dir / "UTILS/TOOL.TXT", b.games("COPY.TXT"));
  write_file(b.games("TOOLS.DOC"), "another tool\r\n");
  // With checks on, a file changed a moment ago counts as still arriving and is left for a later
  // merge. The ageing therefore has to come after the last upload is written.
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "UTILS"));

  const Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
  // The status is 1 when a file was held, even though the sound ones were listed; the second merge
  // below, with nothing to hold, ends with 0.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("qormgr: Games: BAD.COM: held: found: Qor-Test-Signature.UNOFFICIAL"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qormgr: Games: BROKEN.ZIP: held: damaged archive: CRC error in "
                       "PROGRAM.EXE"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qormgr: Games: COPY.TXT: held: same bytes as UTILS\\TOOL.TXT"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qormgr: Games: TOOLS.DOC: held: name listed in Utils"), std::string::npos)
      << r.err;
  // The sound ones are listed, the archive with its FILE_ID.DIZ.
  EXPECT_EQ(read_file(b.games("FILES.BBS")),
            crlf({"DOOM.ZIP The shooter", "CLEAN.COM", "SOUND.ZIP    The SOUND.ZIP upload"}));
  // The held ones are in the hold folder, whole, each with its entry; the
  // originals of the duplicates stay.
  for (const char* held : {"BAD.COM", "BROKEN.ZIP", "COPY.TXT", "TOOLS.DOC"}) {
    // Checked in both places, since a file that was copied and not moved would pass the second
    // check alone.
    EXPECT_FALSE(std::filesystem::exists(b.games(held))) << held;
    EXPECT_TRUE(std::filesystem::exists(b.dir / (std::string("HOLD/") + held))) << held;
  }
  EXPECT_EQ(read_file(b.dir / "HOLD/COPY.TXT"), read_file(b.dir / "UTILS/TOOL.TXT"));
  const std::string entries = read_file(b.dir / "HOLD/FILES.BBS");
  // The entry is checked in two pieces because what stands between "held" and "from" is not
  // compared.
  EXPECT_NE(entries.find("BAD.COM held "), std::string::npos) << entries;
  EXPECT_NE(entries.find(" from Games: found: Qor-Test-Signature.UNOFFICIAL\r\n"),
            std::string::npos)
      << entries;
  EXPECT_NE(entries.find(" from Games: damaged archive: CRC error in PROGRAM.EXE\r\n"),
            std::string::npos)
      << entries;

  // A second merge has nothing more to hold.
  const Ran again = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_EQ(again.status, 0) << again.err;
}

// A held file whose host name would break its entry's line in the hold
// folder's FILES.BBS is kept under a name of the manager's own.
TEST(ArrivalChecks, AHeldFileWhoseNameHoldsALineEndGetsANameOfItsOwn) {
  // A scanner that ends with status 1 reports a find, so this command has any file held without
  // ClamAV being installed.
  Board b("arrival_checks=scan\r\nscan_command=sh -c \"exit 1\" {}\r\n");
  // Written into FILES.BBS as it is, this name would end its line after "evil" and make the rest
  // look like an entry for FAKE.ZIP. The new name keeps only the extension.
  write_file(b.games("evil\nFAKE.ZIP desc.zip"), "an upload");
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  const Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(read_file(b.dir / "HOLD/H0000001.zip"), "an upload");
  const std::string entries = read_file(b.dir / "HOLD/FILES.BBS");
  // rfind from position 0 can match only at the very start, so this asks whether the text begins
  // with the new name.
  EXPECT_EQ(entries.rfind("H0000001.zip held ", 0), 0u) << entries;
  EXPECT_EQ(std::count(entries.begin(), entries.end(), '\n'), 1) << entries;
}

// A file is let through only when the scanner says it is clean. Failing to start, an odd status
// and running out of time each hold it, with a reason that tells them apart from a find.
TEST(ArrivalChecks, AScannerThatCannotSayHoldsTheFile) {
  const struct {
    const char* what;
    std::string command;
    // Only the beginning of the reason is given where the rest varies, as with the system's own
    // message after "cannot start". Control bytes in the scanner's output become question marks,
    // one for one: the escape and the tab turn "\033[2Jboom\tbad" into "?[2Jboom?bad".
    const char* reason;
  } cases[] = {
      {"a program that is not there", "no-such-scanner-qor {}",
       "not scanned: cannot start no-such-scanner-qor: "},
      {"an exit status that means neither", "sh -c \"echo scanner broke; exit 2\" sh {}",
       "not scanned: the scanner ended with status 2 (scanner broke)"},
      {"a scanner that hangs", "sh -c \"sleep 30\" {}",
       "not scanned: the scanner took longer than 1 s"},
      {"a scanner that writes control bytes", "sh -c \"printf '\\033[2Jboom\\tbad'; exit 2\" {}",
       "not scanned: the scanner ended with status 2 (?[2Jboom?bad)"},
      {"a found file", "sh -c \"echo $0: Fake-Sig FOUND; exit 1\" {}", "found: Fake-Sig"},
  };
  for (const auto& c : cases) {
    // One second against a sleep of 30 lets the hanging scanner run into the limit without slowing
    // the tests much.
    Board b("arrival_checks=scan\r\nscan_seconds=1\r\nscan_command=" + c.command + "\r\n");
    write_file(b.games("NEW.COM"), "new\r\n");
    ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
    const Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(std::string("qormgr: Games: NEW.COM: held: ") + c.reason),
              std::string::npos)
        << c.what << ": " << r.err;
    // The listing is unchanged: a file that could not be scanned must not be listed either.
    EXPECT_EQ(read_file(b.games("FILES.BBS")), crlf({"DOOM.ZIP The shooter"})) << c.what;
  }
}

TEST(ArrivalChecks, TheDryRunTellsAndMovesNothingAndAFileStillArrivingWaits) {
  Board b("arrival_checks=scan\r\nscan_command=sh -c \"exit 1\" {}\r\n");
  write_file(b.games("NEW.COM"), "new\r\n");
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  // Written after the ageing on purpose, so that it is the one file still fresh when the merge
  // looks.
  write_file(b.games("LATE.COM"), "still arriving\r\n");
  const auto before = snapshot(b.dir.path());
  const Ran dry = run_qormgr(b.dir.path(), {"merge", "--dry-run", "Games"});
  // The dry run does call the scanner, as the reason shows, but reports on standard output where a
  // real merge uses standard error.
  EXPECT_NE(dry.out.find("Games: NEW.COM: would be held: found: "), std::string::npos) << dry.out;
  EXPECT_EQ(dry.out.find("+NEW.COM"), std::string::npos) << dry.out;
  EXPECT_EQ(dry.out.find("+LATE.COM"), std::string::npos) << dry.out;
  // Taken before and after, the snapshots show that neither file was moved and that the run left
  // nothing of its own on the board.
  EXPECT_EQ(snapshot(b.dir.path()), before);
}

// The sizes of the board's files are kept between runs; a folder that
// changed is looked at anew, and a kept file of another form is no harm.
TEST(ArrivalChecks, TheKeptSizesFollowTheFoldersThatChange) {
  Board b("arrival_checks=dupes\r\n");
  write_file(b.games("FIRST.COM"), "first upload\r\n");
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Asserted, because the rest of the test is about what later runs do with this file.
  ASSERT_TRUE(std::filesystem::exists(b.dir / ".qormgr-index"));
  // A file of Utils arrives after the sizes were kept; an upload of its bytes is held.
  write_file(b.dir / "UTILS/LATER.TXT", "the same bytes\r\n");
  write_file(b.games("AGAIN.COM"), "the same bytes\r\n");
  // Only Games is aged. LATER.TXT stays fresh and still counts as the original: the wait is for
  // uploads, not for the files they are compared with.
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_NE(r.err.find("qormgr: Games: AGAIN.COM: held: same bytes as UTILS\\LATER.TXT"),
            std::string::npos)
      << r.err;
  // With an index it cannot use, the run has to look at the folders again, or THIRD.COM would pass
  // as new. AGAIN.COM, of the same bytes, is in the hold folder by now, yet the reason names the
  // file in Utils.
  write_file(b.dir / ".qormgr-index", "something else\n");
  write_file(b.games("THIRD.COM"), "the same bytes\r\n");
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_NE(r.err.find("qormgr: Games: THIRD.COM: held: same bytes as UTILS\\LATER.TXT"),
            std::string::npos)
      << r.err;
  const std::string kept = read_file(b.dir / ".qormgr-index");
  // The run has put an index of its own form in place of the foreign text.
  EXPECT_EQ(kept.rfind("qormgr index 3\n", 0), 0u);
  // One torn (a run stopped while writing it) is read anew where it is torn.
  write_file(b.dir / ".qormgr-index", kept.substr(0, kept.size() - 7));
  write_file(b.games("FOURTH.COM"), "the same bytes\r\n");
  ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
  r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_NE(r.err.find("qormgr: Games: FOURTH.COM: held: same bytes as UTILS\\LATER.TXT"),
            std::string::npos)
      << r.err;
}

TEST(ArrivalChecks, WithoutChecksTheMergeListsEveryFileAsBefore) {
  Board b("");
  write_file(b.games("NEW.COM"), "new\r\n");
  // NEW.COM was not aged and is listed all the same: without checks there is no wait for files
  // still arriving.
  const Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(b.games("FILES.BBS")), crlf({"DOOM.ZIP The shooter", "NEW.COM"}));
  EXPECT_FALSE(std::filesystem::exists(b.dir / "HOLD"));
}

TEST(ArrivalChecks, AKillWhileFilesAreHeldLeavesEachFileWholeInOnePlace) {
  // The delays spread the kill over the run, from before it has done anything to well into the
  // holding. Where it lands differs from run to run, so the checks below must hold at any point.
  for (int delay_ms : {0, 3, 8, 15, 30, 60}) {
    Board b("arrival_checks=scan\r\nscan_command=sh -c \"exit 1\" {}\r\n");
    std::vector<std::string> uploads;
    for (int i = 0; i < 12; ++i) {
      uploads.push_back("UP" + std::to_string(i) + ".COM");
      // Each upload carries its own number and a long tail, so that a file cut short or mixed up
      // with another would show.
      write_file(b.games(uploads.back()), "upload " + std::to_string(i) + std::string(2000, 'u'));
    }
    ASSERT_TRUE(testing_support::make_hour_old(b.dir / "GAMES"));
    // The kill goes to -pid, the whole process group, so that a scanner still at work ends along
    // with the merge.
    const pid_t pid = start_qormgr(b.dir.path(), {"merge", "Games"});
    ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
    ::kill(-pid, SIGKILL);
    // Waiting for the killed process makes sure it is gone before the folders are looked at.
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int i = 0; i < 12; ++i) {
      const std::string& name = uploads[static_cast<std::size_t>(i)];
      const bool in_area = std::filesystem::exists(b.games(name));
      const bool held = std::filesystem::exists(b.dir / ("HOLD/" + name));
      // Two truth values that must differ: the file is in the area or in the hold folder, never in
      // both and never lost.
      EXPECT_NE(in_area, held) << name << " after " << delay_ms << " ms";
      const std::string where = in_area ? b.games(name) : b.dir / ("HOLD/" + name);
      EXPECT_EQ(read_file(where), "upload " + std::to_string(i) + std::string(2000, 'u')) << name;
    }
    // The next run finishes the work: nothing listed, everything held.
    const Ran r = run_qormgr(b.dir.path(), {"merge", "Games"});
    EXPECT_EQ(r.err.find("not listed"), std::string::npos) << r.err;
    // The merge after the kill may not take a file left in the area for a sound one, so the
    // listing still has only its first entry.
    EXPECT_EQ(read_file(b.games("FILES.BBS")), crlf({"DOOM.ZIP The shooter"})) << delay_ms;
    for (const std::string& name : uploads)
      EXPECT_TRUE(std::filesystem::exists(b.dir / ("HOLD/" + name))) << name;
  }
}

}  // namespace
