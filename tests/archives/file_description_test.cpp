// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/file_description.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "support/archive_maker.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace {

using archives::Outcome;
using testing_support::ArchiveEntry;
using testing_support::ArchiveForm;

// Names the form in the failure trace. A form other than Zip and SevenZip comes out as "tar.gz",
// so a further form needs a branch here or its failures would be reported under the wrong name.
const char* form_name(ArchiveForm f) {
  return f == ArchiveForm::Zip ? "zip" : f == ArchiveForm::SevenZip ? "7z" : "tar.gz";
}

using testing_support::random_bytes;

const std::string kProgram = random_bytes(3000, 1);

// Each case is packed into the three forms and read back, so a rule that holds for one form is
// shown to hold for the others: 13 cases make 39 archives.
TEST(FileDescription, TakenFromTheTopLevelOfEachForm) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    // The size limit is 64 KiB, itself still allowed: 65536 letters are described, 65537 are
    // TooLarge. Eight megabytes of blanks are TooLarge too, not NoDescription, so the size counts
    // before blanks are squeezed out.
    Outcome outcome;
    // The text as cleaned: colour codes go, runs of blanks and line ends become one space, and
    // both ends are trimmed. So "  SPACE GAME v2.1  \r\n\r\n A  shooter\r\n" gives "SPACE GAME
    // v2.1 A shooter".
    std::string text;
  } cases[] = {
      {"a DIZ of several lines",
       {{"GAME.EXE", kProgram}, {"FILE_ID.DIZ", "  SPACE GAME v2.1  \r\n\r\n A  shooter\r\n"}},
       Outcome::Described,
       "SPACE GAME v2.1 A shooter"},
      {"ANSI colour codes and CR LF",
       {{"FILE_ID.DIZ", "\x1b[1;33mSUPER\x1b[0m TOOL\r\n\x1b[36m(c) 1994\x1b[0m\r\n"}},
       Outcome::Described,
       "SUPER TOOL (c) 1994"},
      {"a name in small letters", {{"file_id.diz", "small"}}, Outcome::Described, "small"},
      {"DESC.SDI only",
       {{"README.TXT", "x"}, {"DESC.SDI", "From the SDI\r\n"}},
       Outcome::Described,
       "From the SDI"},
      {"FILE_ID.DIZ before DESC.SDI wherever each lies",
       {{"DESC.SDI", "the SDI"}, {"GAME.EXE", kProgram}, {"FILE_ID.DIZ", "the DIZ"}},
       Outcome::Described,
       "the DIZ"},
      {"DESC.SDI when the DIZ holds a placeholder",
       {{"FILE_ID.DIZ", "No ID File Found For This Archive File."}, {"DESC.SDI", "the SDI"}},
       Outcome::Described,
       "the SDI"},
      {"a DIZ in a folder is not taken",
       {{"DOCS/", ""}, {"DOCS/FILE_ID.DIZ", "inner"}, {"GAME.EXE", kProgram}},
       Outcome::NoDescription,
       ""},
      {"a placeholder text",
       {{"FILE_ID.DIZ", "No ID File Found For This Archive File.\r\n"}},
       Outcome::NoDescription,
       ""},
      {"an empty DIZ", {{"FILE_ID.DIZ", ""}, {"GAME.EXE", kProgram}}, Outcome::NoDescription, ""},
      {"no DIZ at all", {{"GAME.EXE", kProgram}}, Outcome::NoDescription, ""},
      {"a DIZ of exactly the limit",
       {{"FILE_ID.DIZ", std::string(64 * 1024, 'A')}},
       Outcome::Described,
       std::string(64 * 1024, 'A')},
      {"a bomb: a DIZ that expands past the limit",
       {{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'A')}},
       Outcome::TooLarge,
       ""},
      {"a bomb of many megabytes",
       {{"FILE_ID.DIZ", std::string(8 << 20, ' ')}},
       Outcome::TooLarge,
       ""},
  };
  testing_support::TempDir dir;
  for (ArchiveForm form : {ArchiveForm::Zip, ArchiveForm::SevenZip, ArchiveForm::TarGz}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form_name(form)) + ": " + c.what);
      // The one name serves every form, so the outcome has to come from the bytes and cannot lean
      // on the extension. Each round writes its archive over the one before.
      const std::string path = dir / "UPLOAD.ARC";
      testing_support::make_archive(path, form, c.entries);
      archives::Description d = archives::read_description(path);
      EXPECT_EQ(d.outcome, c.outcome);
      // Compared for failures as well: an outcome other than Described must come with an empty
      // text, not with a part of what was read.
      EXPECT_EQ(d.text, c.text);
    }
  }
}

// The description is there but locked, which must be told apart from an archive that has none and
// from one that is damaged.
TEST(FileDescription, AnEncryptedZipGivesNone) {
  testing_support::TempDir dir;
  testing_support::make_archive(dir / "SECRET.ZIP", ArchiveForm::Zip,
                                {{"FILE_ID.DIZ", "hidden text"}, {"GAME.EXE", kProgram}},
                                {.passphrase = "swordfish"});
  archives::Description d = archives::read_description(dir / "SECRET.ZIP");
  EXPECT_EQ(d.outcome, Outcome::Encrypted);
  EXPECT_EQ(d.text, "");
}

// Random bytes hardly shrink, so the archive is well over 10000 bytes long and the cut falls
// inside GAME.EXE. FILE_ID.DIZ and the ZIP's directory, which lie behind it, are lost.
TEST(FileDescription, ATruncatedZipIsDamaged) {
  testing_support::TempDir dir;
  const std::string path = dir / "BROKEN.ZIP";
  testing_support::make_archive(path, ArchiveForm::Zip,
                                {{"GAME.EXE", random_bytes(20000, 2)}, {"FILE_ID.DIZ", "lost"}});
  // Asserted, because an archive left whole would give its description and the next check would
  // fail for a misleading reason.
  ASSERT_EQ(::truncate(path.c_str(), 10000), 0);
  EXPECT_EQ(archives::read_description(path).outcome, Outcome::Damaged);
}

TEST(FileDescription, FilesThatAreNoArchiveOrOfAKindNotRead) {
  testing_support::TempDir dir;
  // The length is given because the literal holds NUL bytes, at which a plain conversion would
  // stop. The 17 characters of text, the 0x1a and two NULs make 20, which puts the four bytes that
  // follow at offset 20.
  const std::string zoo_head = std::string("ZOO 2.10 Archive.\x1a\0\0", 20) + "\xdc\xa7\xc4\xfd";
  // Two lead bytes, then a name padded with NULs to 13 bytes, then four bytes more: 19 in all. The
  // name matters: CTRLZ.ZIP below has the same two lead bytes with no file name after them, and is
  // not taken for an ARC.
  const std::string arc_head = std::string("\x1a\x08GAME.EXE\0\0\0\0\0\x10\0\0\0", 19);
  struct Case {
    const char* name;
    std::string bytes;
    // The bytes are judged first, so ARC.TXT is an ARC whatever its extension. When they show no
    // archive, the extension decides: the same sort of plain text is Misnamed as FAKE.ZIP and
    // NotAnArchive as NOTES.TXT. Small letters count too, as fake.lzh shows.
    Outcome outcome;
    // Filled for UnreadKind and empty for the other outcomes here. A PAK file goes by the kind
    // "ARC".
    std::string kind;
  } cases[] = {
      {"FAKE.ZIP", "This is a text file named like an archive.\r\n", Outcome::Misnamed, ""},
      {"EMPTY.ZIP", "", Outcome::Misnamed, ""},
      {"fake.lzh", "no archive in small letters", Outcome::Misnamed, ""},
      {"BAD.TAR", std::string(600, 'x'), Outcome::Misnamed, ""},
      {"NOTES.TXT", "A plain text file.\r\n", Outcome::NotAnArchive, ""},
      {"README", "no extension", Outcome::NotAnArchive, ""},
      {"OLD.ARC", arc_head + random_bytes(200, 4), Outcome::UnreadKind, "ARC"},
      {"OLD.PAK", std::string("\x1a\x0aREADME.DOC\0", 14) + random_bytes(200, 5),
       Outcome::UnreadKind, "ARC"},
      {"ARC.TXT", arc_head + random_bytes(200, 6), Outcome::UnreadKind, "ARC"},
      {"OLD.ZOO", zoo_head + random_bytes(200, 7), Outcome::UnreadKind, "ZOO"},
      {"OLD.ACE", std::string("\x12\x34\x56\x78\x9a\xbc\xde**ACE**", 14) + random_bytes(99, 8),
       Outcome::UnreadKind, "ACE"},
      {"OLD.SQZ", "HLSQZ1" + random_bytes(99, 9), Outcome::UnreadKind, "SQZ"},
      {"OLD.UC2", "UC2\x1a" + random_bytes(99, 10), Outcome::UnreadKind, "UC2"},
      {"CTRLZ.ZIP", std::string("\x1a\x08 not a name", 14), Outcome::Misnamed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::write_file(dir / c.name, c.bytes);
    archives::Description d = archives::read_description(dir / c.name);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.kind, c.kind);
  }
  // A big file is looked at without being read whole.
  testing_support::write_file(dir / "BIG.ZOO", zoo_head + random_bytes(3 << 20, 11));
  EXPECT_EQ(archives::read_description(dir / "BIG.ZOO").kind, "ZOO");

  testing_support::make_dir(dir / "FOLDER.ZIP");
  // A pipe with no writer blocks whoever opens it for reading in the usual way, so a reader that
  // opened it before looking at its type would hang here. Folders, pipes and missing files are
  // NotAnArchive, not Misnamed, in spite of their .ZIP names.
  ASSERT_EQ(::mkfifo((dir / "PIPE.ZIP").c_str(), 0644), 0);
  for (const char* name : {"FOLDER.ZIP", "PIPE.ZIP", "MISSING.ZIP"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(archives::read_description(dir / name).outcome, Outcome::NotAnArchive);
  }
}

TEST(FileDescription, NoOutsideDecompressorIsEverRun) {
  testing_support::TempDir dir;
  testing_support::make_dir(dir / "bin");
  for (const char* program : {"lrzip", "lzop", "grzip"}) {
    const std::string path = dir / ("bin/" + std::string(program));
    testing_support::write_file(path, "#!/bin/sh\ntouch " + dir.path() + "/ran\ncat >/dev/null\n");
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  testing_support::ScopedEnv path("PATH", (dir / "bin").c_str());
  const std::string padding(600, '\0');
  // These three heads hold NUL bytes, so each is built with its length: 6, 11 and 12. Without it
  // the first would end after "LRZI".
  testing_support::write_file(dir / "A.LRZ", std::string("LRZI\x00\x06", 6) + padding);
  testing_support::write_file(dir / "B.LZO",
                              std::string("\x89LZO\x00\r\n\x1a\n\x10\x30", 11) + padding);
  testing_support::write_file(dir / "C.GRZ", std::string("GRZipII\x00\x02\x04:)", 12) + padding);
  for (const char* name : {"A.LRZ", "B.LZO", "C.GRZ"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(archives::read_description(dir / name).outcome, Outcome::NotAnArchive);
  }
  EXPECT_FALSE(testing_support::exists(dir / "ran"));
}

TEST(FileDescription, ReadingStopsAtTheTimeLimit) {
  testing_support::TempDir dir;
  const std::string path = dir / "SLOW.TGZ";
  // A tar has no directory to look in, so the 1 MiB of BIG.DAT has to be passed before FILE_ID.DIZ
  // is reached.
  testing_support::make_archive(path, ArchiveForm::TarGz,
                                {{"BIG.DAT", random_bytes(1 << 20, 3)}, {"FILE_ID.DIZ", "late"}});
  // Read once under the default limits to show that the archive is sound; the TooSlow below can
  // then come only from the time limit.
  EXPECT_EQ(archives::read_description(path).text, "late");
  archives::Limits no_time;
  // Zero has run out by the first look at the clock, so the result does not hang on the speed of
  // the machine.
  no_time.time = std::chrono::milliseconds(0);
  EXPECT_EQ(archives::read_description(path, no_time).outcome, Outcome::TooSlow);
}

TEST(FileDescription, NotesForTheArchivesThatShouldHaveGivenOne) {
  EXPECT_EQ(archives::note_text(Outcome::Damaged), "damaged archive");
  EXPECT_EQ(archives::note_text(Outcome::Encrypted), "encrypted");
  EXPECT_EQ(archives::note_text(Outcome::TooLarge), "description too large");
  EXPECT_EQ(archives::note_text(Outcome::TooSlow), "too slow to read");
  EXPECT_EQ(archives::note_text(Outcome::ExpandsTooFar), "archive too large");
  EXPECT_EQ(archives::note_text(Outcome::Misnamed), "not an archive");
  // The kind takes part in this note, which is why it is passed along with the outcome.
  EXPECT_EQ(archives::note_text(Outcome::UnreadKind, "ZOO"), "ZOO archives are not read");
  // These outcomes are ordinary for an upload, so they give an empty note.
  for (Outcome quiet : {Outcome::Described, Outcome::NotAnArchive, Outcome::NoDescription})
    EXPECT_EQ(archives::note_text(quiet), "");
}

}  // namespace
