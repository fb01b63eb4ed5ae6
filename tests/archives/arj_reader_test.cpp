// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "archives/description_text.h"
#include "archives/file_description.h"
#include "support/arj_maker.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace {

using archives::Outcome;
using testing_support::ArchiveEntry;
using testing_support::make_arj;
using testing_support::TempDir;

using testing_support::random_bytes;

// Text with the repeats that the coders turn into matches near and far, and
// sometimes-random lines between them; long enough for several blocks when
// the limit allows.
std::string board_text(std::size_t n) {
  // The seed is fixed, so each call gives the same text. The tests rely on this when they call
  // board_text once for the archive and again for the expected result.
  std::mt19937 rng(7);
  const char* words[] = {"SPACE", "GAME",       "v2.1",     "shareware", "of",
                         "the",   "stars",      "(c) 1994", "BBS",       "door",
                         "ANSI",  "registered", "for",      "DOS",       "\xb0\xb1\xb2"};
  std::string s;
  while (s.size() < n) {
    // From 3 to 11 words to a line, so that repeats fall at varying distances.
    const int line_words = 3 + static_cast<int>(rng() % 9);
    for (int w = 0; w < line_words; ++w) {
      s += words[rng() % std::size(words)];
      s += ' ';
    }
    if (rng() % 5 == 0) s += std::to_string(rng());
    s += "\r\n";
  }
  // The loop stops after a whole line and may overshoot. The cut gives exactly n bytes, which the
  // tests at the size limit need, even if it falls inside a word or a CR LF.
  s.resize(n);
  return s;
}

// Makes its archives with the real arj program, each in a folder of its own under one temporary
// directory that lasts for the test.
class ArjArchives : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing arj is reported as a
    // failure and not passed over.
    if (!testing_support::have_arj()) FAIL() << testing_support::kArjMissing;
  }
  // A folder of its own for each archive, as arj adds to an archive that is there.
  std::string fresh_dir() {
    const std::string d = dir_ / ("a" + std::to_string(++made_));
    testing_support::make_dir(d);
    return d;
  }
  TempDir dir_;
  int made_ = 0;
};

TEST_F(ArjArchives, EveryMethodGivesTheDescription) {
  const std::string program = random_bytes(5000, 1);
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    std::string text;
  } cases[] = {
      {"a DIZ of several lines after a program",
       {{"GAME.EXE", program}, {"FILE_ID.DIZ", "  SPACE GAME v2.1  \r\n\r\n A  shooter\r\n"}},
       "SPACE GAME v2.1 A shooter"},
      {"a DIZ of the full size, before a program",
       {{"FILE_ID.DIZ", board_text(64 * 1024)}, {"GAME.EXE", program}},
       archives::clean_description(board_text(64 * 1024))},
      {"a name in small letters", {{"file_id.diz", "small letters"}}, "small letters"},
      {"DESC.SDI only", {{"README.TXT", "x"}, {"DESC.SDI", "From the SDI\r\n"}}, "From the SDI"},
      {"FILE_ID.DIZ before DESC.SDI",
       {{"DESC.SDI", "the SDI"}, {"GAME.EXE", program}, {"FILE_ID.DIZ", "the DIZ"}},
       "the DIZ"},
      {"DESC.SDI when the DIZ holds a placeholder",
       {{"FILE_ID.DIZ", "No ID File Found For This Archive File."}, {"DESC.SDI", "the SDI"}},
       "the SDI"},
  };
  for (int method = 0; method <= 4; ++method) {
    for (const Case& c : cases) {
      SCOPED_TRACE("method " + std::to_string(method) + ": " + c.what);
      // The method goes to arj as a switch, -m0 to -m4, where -m0 stores without compression.
      const std::string path =
          make_arj(fresh_dir(), "UPLOAD.ARJ", c.entries, {"-m" + std::to_string(method)});
      archives::Description d = archives::read_description(path);
      EXPECT_EQ(d.outcome, Outcome::Described);
      EXPECT_EQ(d.text, c.text);
    }
  }
}

TEST_F(ArjArchives, KnownByItsHeaderWhateverItsName) {
  const std::string path = make_arj(fresh_dir(), "UPLOAD.ARJ", {{"FILE_ID.DIZ", "by the header"}});
  // An ARJ archive under a ZIP name must still be read as ARJ, so the format has to come from the
  // bytes and not from the extension.
  const std::string renamed = dir_ / "UPLOAD.ZIP";
  std::filesystem::rename(path, renamed);
  EXPECT_EQ(archives::read_description(renamed).text, "by the header");
}

TEST_F(ArjArchives, ManyBlocksWhenTheLimitAllows) {
  // 1572864 + 200000 + 100000 = 1872864 bytes. The random stretch in the middle changes the
  // statistics between blocks, and the last part repeats the start of the first, since both come
  // from the same seed.
  const std::string text = board_text(3 << 19) + random_bytes(200000, 2) + board_text(100000);
  archives::Limits large;
  // 8 MiB instead of the default of 64 KiB, which would answer TooLarge here. The time limit is
  // raised with it.
  large.max_bytes = 8 << 20;
  large.time = std::chrono::seconds(60);
  // Starts at 1, as method 0 stores the data and has no coded blocks.
  for (int method = 1; method <= 4; ++method) {
    SCOPED_TRACE(method);
    const std::string path =
        make_arj(fresh_dir(), "BIG.ARJ", {{"FILE_ID.DIZ", text}}, {"-m" + std::to_string(method)});
    archives::Description d = archives::read_description(path, large);
    EXPECT_EQ(d.outcome, Outcome::Described);
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two texts of almost 2 MB.
    EXPECT_TRUE(d.text == archives::clean_description(text));
  }
}

// The outcome tells the reasons apart: a DIZ in a folder does not count, an empty one is the same
// as none, and 65537 bytes, one over the limit, is TooLarge. The text stays empty in each case.
TEST_F(ArjArchives, NoDescriptionToGive) {
  const std::string program = random_bytes(3000, 3);
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    Outcome outcome;
  } cases[] = {
      {"a DIZ in a folder only",
       {{"DOCS/", ""}, {"DOCS/FILE_ID.DIZ", "inner"}, {"GAME.EXE", program}},
       Outcome::NoDescription},
      {"no DIZ at all", {{"GAME.EXE", program}}, Outcome::NoDescription},
      {"an empty DIZ", {{"FILE_ID.DIZ", ""}, {"GAME.EXE", program}}, Outcome::NoDescription},
      {"a DIZ past the size limit",
       {{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'A')}},
       Outcome::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = make_arj(fresh_dir(), "UPLOAD.ARJ", c.entries);
    archives::Description d = archives::read_description(path);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.text, "");
  }
}

TEST_F(ArjArchives, AGarbledArchiveIsEncrypted) {
  // The -g switch makes arj garble the entries with a password. The headers can still be read, so
  // the answer is Encrypted and not Damaged.
  const std::string path =
      make_arj(fresh_dir(), "SECRET.ARJ", {{"FILE_ID.DIZ", "hidden text"}, {"GAME.EXE", "x"}},
               {"-gswordfish"});
  archives::Description d = archives::read_description(path);
  EXPECT_EQ(d.outcome, Outcome::Encrypted);
  EXPECT_EQ(d.text, "");
}

// The data of a one-entry archive ends 4 bytes before the file (the closing
// header); its headers take the first bytes.
TEST_F(ArjArchives, DamageIsFound) {
  const std::string text = board_text(3000);
  struct Case {
    const char* what;
    int method;
    // Works on the whole archive in place, so that a case can change a byte or shorten the file.
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"a stored byte changed", 0, [](std::string& a) { a[a.size() - 100] ^= 0x20; }},
      {"a coded byte changed", 1, [](std::string& a) { a[a.size() - 100] ^= 0x01; }},
      {"a coded byte changed (fast method)", 4, [](std::string& a) { a[a.size() - 100] ^= 0x40; }},
      {"the coded data cut short", 2, [](std::string& a) { a.resize(a.size() - 200); }},
      {"a byte of the main header changed", 1, [](std::string& a) { a[10] ^= 0x01; }},
      {"a byte of the local header changed", 1,
       [](std::string& a) {
         // 60 EA marks the start of an ARJ header. The search begins at 4 to pass the mark of the
         // main header at 0 and find that of the local header.
         const std::size_t local = a.find("\x60\xea", 4);
         // Two bytes of mark and two of size come first, so offset 12 is the ninth byte of the
         // header proper, which the header's CRC covers.
         a[local + 12] ^= 0x01;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = make_arj(fresh_dir(), "BROKEN.ARJ", {{"FILE_ID.DIZ", text}},
                                      {"-m" + std::to_string(c.method)});
    std::string bytes = testing_support::read_file(path);
    c.damage(bytes);
    testing_support::write_file(path, bytes);
    archives::Description d = archives::read_description(path);
    EXPECT_EQ(d.outcome, Outcome::Damaged);
    // No part of the text may be given out, even where the damage comes late in the data and much
    // of it was decoded before.
    EXPECT_EQ(d.text, "");
  }
}

// The archive with `count` extended headers of `size` bytes each after its
// local header: the bytes that follow shift, as a writer of them would put them.
std::string with_extended_headers(std::string archive, int count, std::size_t size) {
  const std::size_t local = archive.find("\x60\xea", 4);
  // The size is stored low byte first. Each byte goes through unsigned char, as a plain char of
  // 0x80 or more could be negative and spoil the sum.
  const std::size_t header_size = static_cast<unsigned char>(archive[local + 2]) |
                                  static_cast<unsigned char>(archive[local + 3]) << 8;
  // Skips the mark and size (4 bytes), the header and its CRC (4 bytes). With a header size of 46
  // this is local + 54, where the size of the first extended header stands.
  const std::size_t ext_at = local + 4 + header_size + 4;
  std::string chain;
  for (int i = 0; i < count; ++i) {
    // Low byte first again: 40000 is 0x9C40 and goes in as 40 9C.
    chain += static_cast<char>(size & 0xff);
    chain += static_cast<char>(size >> 8);
    chain += std::string(size, 'e');
    chain += std::string(4, '\0');  // its CRC, which nothing reads
  }
  // Inserted in front of the zero size that was already there, which now ends the longer chain.
  archive.insert(ext_at, chain);
  return archive;
}

// Two bounds are tested from both sides: 16 links pass and 17 do not, and 16 of 100 bytes fit
// while 2 of 40000 make 80000, over 65536.
TEST_F(ArjArchives, AFewExtendedHeadersAreReadAndALongChainIsADamagedArchive) {
  const std::string path = make_arj(fresh_dir(), "EXT.ARJ", {{"FILE_ID.DIZ", "Ext test"}});
  const std::string plain = testing_support::read_file(path);
  const struct {
    int count;
    std::size_t size;
    Outcome outcome;
  } cases[] = {
      {1, 10, Outcome::Described},   {16, 100, Outcome::Described},
      {17, 1, Outcome::Damaged},     {2, 40000, Outcome::Damaged},  // over 64 KiB in all
      {200000, 1, Outcome::Damaged},  // 1.4 MB of chain, refused at its 17th link
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.size));
    // Each case starts from the untouched archive, so that chains do not add up from one case to
    // the next.
    testing_support::write_file(path, with_extended_headers(plain, c.count, c.size));
    archives::Description d = archives::read_description(path);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.text, c.outcome == Outcome::Described ? "Ext test" : "");
  }
}

TEST_F(ArjArchives, AVolumeGivesTheDescriptionItHoldsWhole) {
  const std::string dir = fresh_dir();
  // Stored, so that the volumes break where the sizes say.
  make_arj(dir, "SPLIT.ARJ",
           {{"BIG.DAT", random_bytes(90000, 4)}, {"FILE_ID.DIZ", board_text(30000)}},
           {"-m0", "-v100K"});
  // 90000 + 30000 bytes do not fit in one volume of 100K, so the DIZ is cut across the break.
  // Neither volume holds it whole, and neither may give its half as a description.
  EXPECT_EQ(archives::read_description(dir + "/SPLIT.ARJ").outcome, Outcome::Damaged);
  EXPECT_EQ(archives::read_description(dir + "/SPLIT.A01").outcome, Outcome::Damaged);

  const std::string whole = fresh_dir();
  // Here BIG.DAT alone, with 150000 bytes, runs over the first volume, so the DIZ lies whole in
  // the second. The first has no DIZ, which is not damage.
  make_arj(whole, "PARTS.ARJ", {{"BIG.DAT", random_bytes(150000, 5)}, {"FILE_ID.DIZ", "second"}},
           {"-m0", "-v100K"});
  EXPECT_EQ(archives::read_description(whole + "/PARTS.ARJ").outcome, Outcome::NoDescription);
  EXPECT_EQ(archives::read_description(whole + "/PARTS.A01").text, "second");
}

}  // namespace
