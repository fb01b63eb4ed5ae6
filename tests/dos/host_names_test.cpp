// SPDX-License-Identifier: GPL-3.0-or-later
// Which host file a DOS name in a command reaches: always the same one, never
// one the command did not name.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "dos/interpreter.h"
#include "dos/run_dos.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "support/temp_dir.h"

namespace dos {
using namespace platform;
namespace {

using testing_support::exists;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

struct HostNamesTest : ::testing::Test {
  TempDir dir;
  const std::string area = "C:\\AREA\\";

  void SetUp() override {
    set_drive_map(DriveMap::parse("C=" + dir.path()));
    make_dir(dir / "AREA");
    make_dir(dir / "SAFE");
  }
  void TearDown() override {
    set_drive_map(DriveMap::from_environment());
    set_alias_hash(nullptr);
  }
  std::string host(const std::string& name) const { return dir / ("AREA/" + name); }

  // Short name -> host name of every file of the directory; DIR lists
  // exactly these short names, each a valid upper-case 8.3 name.
  std::multimap<std::string, std::string> listing() const {
    Outcome r = dos("DIR " + area + "*.*");
    EXPECT_TRUE(r.ok) << r.err;
    std::multimap<std::string, std::string> names;
    std::multiset<std::string> expected, listed;
    for (const DosEntry& e : dos_view(dir / "AREA")) {
      names.emplace(e.dos.text(), e.host_name);
      expected.insert(e.dos.text());
    }
    std::size_t start = 0, end;
    while ((end = r.out.find("\r\n", start)) != std::string::npos) {
      std::string line = r.out.substr(start, end - start);
      start = end + 2;
      if (line.size() < 40 || line[0] == ' ' || line[0] == '.') continue;
      std::string base = line.substr(0, line.find(' ')), ext = line.substr(9, 3);
      while (!ext.empty() && ext.back() == ' ') ext.pop_back();
      std::string shown = ext.empty() ? base : base + "." + ext;
      EXPECT_TRUE(short_form(shown) && short_form(shown)->text() == shown) << shown;
      listed.insert(shown);
    }
    EXPECT_EQ(listed, expected);
    return names;
  }
  std::string short_name_of(const std::string& host_name) const {
    for (const auto& [dos_name, h] : listing())
      if (h == host_name) return dos_name;
    ADD_FAILURE() << host_name << " not listed";
    return {};
  }
};

TEST_F(HostNamesTest, AShortNameStaysWithItsFileWhateverArrivesOrLeaves) {
  write_file(host("Long Name Zebra.txt"), "zebra");
  const std::string zebra = short_name_of("Long Name Zebra.txt");
  EXPECT_EQ(zebra.substr(0, 2), "L~");
  EXPECT_EQ(zebra.substr(zebra.size() - 4), ".TXT");

  // Names that sort before it, one that would have taken its number, and
  // files that come and go.
  for (const char* arrival : {"Long Name Aardvark.txt", "Long Name Mole.txt", "lower.txt",
                              "LONGNA~1.TXT", "Long Name Zebra.TXT"})
    write_file(host(arrival), arrival);
  const std::string aardvark = short_name_of("Long Name Aardvark.txt");
  EXPECT_EQ(short_name_of("Long Name Zebra.txt"), zebra);
  EXPECT_EQ(short_name_of("lower.txt"), "LOWER.TXT");
  EXPECT_EQ(short_name_of("LONGNA~1.TXT"), "LONGNA~1.TXT");
  EXPECT_NE(short_name_of("Long Name Zebra.TXT"), zebra);
  ASSERT_TRUE(dos("DEL " + area + "LONGNA~1.TXT").ok);
  ASSERT_TRUE(dos("DEL " + area + short_name_of("Long Name Mole.txt")).ok);
  EXPECT_EQ(short_name_of("Long Name Zebra.txt"), zebra);
  EXPECT_EQ(short_name_of("Long Name Aardvark.txt"), aardvark);

  // A line merged while Zebra was alone still reaches Zebra, and only Zebra.
  Outcome copy = dos("COPY " + area + zebra + " C:\\SAFE\\");
  ASSERT_TRUE(copy.ok) << copy.err;
  EXPECT_EQ(read_file(dir / "SAFE/Long Name Zebra.txt"), "zebra");
  ASSERT_TRUE(dos("RENAME " + area + zebra + " ZEBRA.TXT").ok);
  ASSERT_TRUE(dos("DEL " + area + "zebra.txt").ok);
  EXPECT_FALSE(exists(host("ZEBRA.TXT")));
  EXPECT_EQ(read_file(host("Long Name Aardvark.txt")), "Long Name Aardvark.txt");
  EXPECT_EQ(read_file(host("Long Name Zebra.TXT")), "Long Name Zebra.TXT");
  EXPECT_FALSE(dos("DEL " + area + zebra).ok);
}

TEST_F(HostNamesTest, ANameThatTwoFilesAnswerToReachesNeither) {
  // Every alias the same: the two long names clash.
  set_alias_hash([](std::string_view) -> std::uint32_t { return 0xABCDEF; });
  write_file(host("First long name.zip"), "first");
  write_file(host("Fine other name.zip"), "second");
  write_file(host("BAR.ZIP"), "bar");
  std::multimap<std::string, std::string> names = listing();
  EXPECT_EQ(names.count("F~ABCDEF.ZIP"), 2u);

  const struct {
    std::string line;
    const char* err;
  } cases[] = {
      {"DEL " + area + "F~ABCDEF.ZIP", "File not found\r\n"},
      {"COPY " + area + "F~ABCDEF.ZIP C:\\SAFE\\", "File not found\r\n"},
      {"COPY " + area + "BAR.ZIP " + area + "F~ABCDEF.ZIP", "File creation error\r\n"},
      {"RENAME " + area + "F~ABCDEF.ZIP NEW.ZIP", "Duplicate file name or file not found\r\n"},
      {"RENAME " + area + "BAR.ZIP F~ABCDEF.ZIP", "Duplicate file name or file not found\r\n"},
      {"MD " + area + "F~ABCDEF.ZIP", "Unable to create directory\r\n"},
  };
  for (const auto& c : cases) {
    Outcome r = dos(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
  }
  EXPECT_EQ(listing(), names);
  EXPECT_FALSE(exists(dir / "SAFE/First long name.zip"));
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {"First long name.zip", "first"}, {"Fine other name.zip", "second"}, {"BAR.ZIP", "bar"}})
    EXPECT_EQ(read_file(host(name)), bytes) << name;

  // Once one of the two has gone, the name reaches the other again.
  ASSERT_EQ(::unlink(host("First long name.zip").c_str()), 0);
  EXPECT_TRUE(dos("DEL " + area + "F~ABCDEF.ZIP").ok);
  EXPECT_FALSE(exists(host("Fine other name.zip")));
}

// Of host names that differ only in case, the first byte by byte keeps the
// 8.3 name and each other one answers to its alias: each DOS name reaches
// one file, whatever the case it is typed in.
TEST_F(HostNamesTest, NamesThatDifferOnlyInCaseEachHaveADosNameOfTheirOwn) {
  write_file(host("game.zip"), "lower");
  write_file(host("GAME.ZIP"), "upper");
  write_file(host("Game.Zip"), "mixed");
  const std::string lower = alias_name("game.zip").text(), mixed = alias_name("Game.Zip").text();
  EXPECT_EQ(listing(), (std::multimap<std::string, std::string>{
                           {"GAME.ZIP", "GAME.ZIP"}, {lower, "game.zip"}, {mixed, "Game.Zip"}}));

  const struct {
    std::string from;
    const char* bytes;
  } copies[] = {{"GAME.ZIP", "upper"}, {"game.zip", "upper"}, {lower, "lower"}, {mixed, "mixed"}};
  for (const auto& c : copies) {
    Outcome r = dos("COPY " + area + c.from + " C:\\SAFE\\COPY.ZIP");
    EXPECT_TRUE(r.ok) << c.from << ": " << r.err;
    EXPECT_EQ(read_file(dir / "SAFE/COPY.ZIP"), c.bytes) << c.from;
  }

  EXPECT_TRUE(dos("RENAME " + area + mixed + " MIXED.ZIP").ok);
  EXPECT_EQ(read_file(host("MIXED.ZIP")), "mixed");
  EXPECT_FALSE(exists(host("Game.Zip")));

  EXPECT_TRUE(dos("DEL " + area + "GAME.ZIP").ok);
  EXPECT_FALSE(exists(host("GAME.ZIP")));
  EXPECT_EQ(read_file(host("game.zip")), "lower");
  // Alone now, the other one answers to the 8.3 name.
  EXPECT_EQ(listing(), (std::multimap<std::string, std::string>{{"GAME.ZIP", "game.zip"},
                                                                {"MIXED.ZIP", "MIXED.ZIP"}}));
  EXPECT_TRUE(dos("DEL " + area + "GAME.ZIP").ok);
  EXPECT_FALSE(exists(host("game.zip")));
}

// The name in capitals, when it is there, is the one that answers (it comes
// first in byte order); without it, the first of the names of that 8.3 form.
TEST_F(HostNamesTest, TheCapitalsAnswerBeforeOtherCasesAndAFinalDot) {
  write_file(host("README"), "capitals");
  write_file(host("readme."), "dotted");
  write_file(host("Notes.Txt"), "notes");
  auto copied = [&](const std::string& name) {
    Outcome r = dos("COPY " + area + name + " C:\\SAFE\\COPY.TXT");
    EXPECT_TRUE(r.ok) << name << ": " << r.err;
    return read_file(dir / "SAFE/COPY.TXT");
  };
  EXPECT_EQ(copied("readme"), "capitals");
  EXPECT_EQ(copied("README"), "capitals");
  EXPECT_EQ(copied("notes.txt"), "notes");
  EXPECT_TRUE(dos("DEL " + area + "readme").ok);
  EXPECT_FALSE(exists(host("README")));
  EXPECT_EQ(copied("README"), "dotted");
}

TEST_F(HostNamesTest, ControlBytesSwitchesAndExtraWordsNameNoFile) {
  for (const char* name : {"A.ZIP", "B.ZIP", "A", "A.ZIP\tB.ZIP", "C.ZIP"})
    write_file(host(name), name);
  const struct {
    std::string line;
    const char* err;
  } cases[] = {
      {"DEL " + area + "A.ZIP\tB.ZIP", "File not found\r\n"},
      {"DEL " + area + "A.ZIP\x01", "File not found\r\n"},
      {"DEL " + area + "A.ZIP\rB.ZIP", "File not found\r\n"},
      {"DEL " + area + "A.ZIP " + area + "B.ZIP", "Too many parameters - C:\\AREA\\B.ZIP\r\n"},
      {"DEL\t" + area + "A.ZIP", "Bad command or file name\r\n"},
      {"DEL " + area + "A.ZIP/P", "Invalid switch - /P\r\n"},
      {"COPY " + area + "A.ZIP\tB.ZIP C:\\SAFE\\", "File not found\r\n"},
      {"COPY " + area + "C.ZIP C:\\SAFE\\A\tB", "File creation error\r\n"},
      {"COPY " + area + "A.ZIP C:\\SAFE\\ C:\\SAFE\\X", "Too many parameters - C:\\SAFE\\X\r\n"},
      {"RENAME " + area + "A.ZIP\tB.ZIP X.ZIP", "Duplicate file name or file not found\r\n"},
      {"RENAME " + area + "C.ZIP A\tB.Z", "Duplicate file name or file not found\r\n"},
      {"RENAME " + area + "C.ZIP A B.Z", "Too many parameters - B.Z\r\n"},
      {"MD " + area + "NEW\tDIR", "Unable to create directory\r\n"},
      {"DIR /srv/bbs/area/*.*", "Invalid switch - /SRV\r\n"},
      {"DIR " + area + "*.* C:\\SAFE\\*.*", "Too many parameters - C:\\SAFE\\*.*\r\n"},
  };
  for (const auto& c : cases) {
    Outcome r = dos(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
    EXPECT_EQ(r.out.find("Directory of"), std::string::npos) << c.line;
  }
  for (const char* name : {"A.ZIP", "B.ZIP", "A", "A.ZIP\tB.ZIP", "C.ZIP"})
    EXPECT_EQ(read_file(host(name)), name) << name;
  EXPECT_EQ(listing().size(), 5u);
  EXPECT_TRUE(dos("DIR /p " + area + "*.*").ok);
}

// The view is in the order of the short names, base before extension, byte
// by byte (the bytes above 127 last), and in host name order among entries
// that share a short name: here an order that neither the host names nor
// the names as shown with their dot have.
TEST_F(HostNamesTest, TheViewIsInShortNameOrderAndEachEntryIsHandedOnInIt) {
  std::vector<std::string> names = {"b.zip",
                                    "A.ZIP",
                                    "a.zip",
                                    "A-B",
                                    "A.Z",
                                    "README",
                                    "READ.ME",
                                    "README.TXT",
                                    "\xc3\xa9t\xc3\xa9.txt",
                                    "zeta.txt",
                                    "ABCDEFGH.TXT",
                                    "Long Name Zebra.txt",
                                    "Long Name Aardvark.txt",
                                    "x~y.txt",
                                    "many.dots.in.it",
                                    "Z",
                                    ".hidden"};
  // And many long names that share one alias, made out of their order.
  set_alias_hash([](std::string_view name) -> std::uint32_t {
    return name.starts_with("Same") ? 0x5A5A5A : alias_hash(name);
  });
  for (int i = 0; i < 30; ++i) names.push_back("Same name " + std::to_string(i * 7 % 30) + ".txt");
  for (const std::string& name : names) write_file(host(name), name);
  make_dir(host("LETTERS"));
  make_dir(host("Long Folder Name"));
  // Expected: the short names and host names sorted as text.
  std::vector<std::tuple<std::string, std::string, std::string, bool>> expected;
  // "A.ZIP" comes before "a.zip" byte by byte and keeps the 8.3 name.
  for (const std::string& name : names)
    if (!is_hidden(name)) {
      const DosName dos = name == "a.zip" ? alias_name(name) : short_name(name);
      expected.emplace_back(dos.base, dos.ext, name, false);
    }
  for (const char* name : {"LETTERS", "Long Folder Name"})
    expected.emplace_back(short_name(name).base, short_name(name).ext, name, true);
  std::sort(expected.begin(), expected.end());

  std::vector<DosEntry> visited;
  visit_dos_view(dir / "AREA", [&](const DosEntry& e) { visited.push_back(e); });
  const std::vector<DosEntry> view = dos_view(dir / "AREA");
  ASSERT_EQ(view.size(), expected.size());
  ASSERT_EQ(visited.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [base, ext, host_name, is_directory] = expected[i];
    for (const DosEntry* e : {&view[i], static_cast<const DosEntry*>(&visited[i])}) {
      EXPECT_EQ(e->host_name, host_name) << i;
      EXPECT_EQ(e->dos, (DosName{base, ext})) << host_name;
      EXPECT_EQ(e->is_directory, is_directory) << host_name;
    }
  }
  // The short names that are the host names' own, in the order they come.
  std::vector<std::string> own;
  for (const DosEntry& e : view)
    if (short_form(e.host_name) == e.dos) own.push_back(e.dos.text());
  EXPECT_EQ(own, (std::vector<std::string>{"A.Z", "A.ZIP", "A-B", "ABCDEFGH.TXT", "B.ZIP",
                                           "LETTERS", "READ.ME", "README", "README.TXT", "X~Y.TXT",
                                           "Z", "ZETA.TXT", "\xc3\xa9T\xc3\xa9.TXT"}));
}

TEST_F(HostNamesTest, HiddenHostFilesAreNeitherListedNorReached) {
  for (const char* name : {".FILES.BBS.Ab12Cd", ".hidden", "SEEN.ZIP"})
    write_file(host(name), name);
  make_dir(host(".cache"));
  std::multimap<std::string, std::string> names = listing();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names.begin()->first, "SEEN.ZIP");
  EXPECT_FALSE(dos("DIR " + area + "*.BBS").ok);

  // By their own names, and by every name DOS could make of them.
  std::set<std::string> tries = {".FILES.BBS.Ab12Cd", ".hidden", ".HIDDEN"};
  for (const char* name : {".FILES.BBS.Ab12Cd", ".hidden"}) tries.insert(short_name(name).text());
  for (const std::string& name : tries) {
    EXPECT_EQ(dos("DEL " + area + name).err, "File not found\r\n") << name;
    EXPECT_FALSE(dos("COPY " + area + name + " C:\\SAFE\\").ok) << name;
    EXPECT_EQ(dos("RENAME " + area + name + " X.ZIP").err,
              "Duplicate file name or file not found\r\n")
        << name;
  }
  EXPECT_EQ(dos("COPY " + area + "SEEN.ZIP " + area + ".hidden").err, "File creation error\r\n");
  EXPECT_FALSE(dos("MD " + area + ".new").ok);
  EXPECT_FALSE(dos("RENAME " + area + "SEEN.ZIP .hidden").ok);
  EXPECT_EQ(read_file(host(".hidden")), ".hidden");
  EXPECT_EQ(read_file(host(".FILES.BBS.Ab12Cd")), ".FILES.BBS.Ab12Cd");
  EXPECT_EQ(read_file(host("SEEN.ZIP")), "SEEN.ZIP");
  EXPECT_FALSE(exists(dir / "SAFE/.hidden"));
  EXPECT_FALSE(exists(host("X.ZIP")));

  // A board may live in a hidden host directory all the same.
  make_dir(dir / ".board/FILES");
  write_file(dir / ".board/FILES/GAME.ZIP", "game");
  EXPECT_TRUE(dos("COPY C:\\.board\\FILES\\GAME.ZIP C:\\SAFE\\").ok);
  EXPECT_TRUE(dos("DEL C:\\.board\\FILES\\GAME.ZIP").ok);
}

}  // namespace
}  // namespace dos
