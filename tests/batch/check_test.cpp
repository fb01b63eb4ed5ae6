// SPDX-License-Identifier: GPL-3.0-or-later
// The check's findings on lines and directories of their own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch_board.h"
#include "batch/files_directory.h"
#include "batch/line_findings.h"
#include "dos/interpreter.h"
#include "fileops/merge_operation.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace batch {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// A line passes only when its non-ASCII bytes read as letters or typographic signs and cannot all
// be code-page drawing characters. Café passes since its é is C3 A9 and A9 lies outside the B0-DF
// drawing range, while the ö of Möbius is C3 B6, both bytes inside it, and fails. The Cyrillic
// line also holds such pairs (D0 B3), but D0 98 settles it as text. One stray byte, as in
// "Caf\xC3\xA9 \xB3", turns the whole line down.
TEST(Utf8Text, TextIsFoundAndCodePageBytesAndArtAreNot) {
  const struct {
    const char* what;
    std::string line;
    bool utf8;
  } cases[] = {
      {"plain ASCII", "GAME.ZIP A fine game", false},
      {"an accented letter", "GAME.ZIP Caf\xC3\xA9 au lait", true},
      {"a typographic quote", "GAME.ZIP It\xE2\x80\x99s here", true},
      {"a pictograph of four bytes", "GAME.ZIP \xF0\x9F\x98\x80", false},
      {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", true},
      {"a code-page accented letter", "GAME.ZIP Caf\x82", false},
      {"code-page letters that are not UTF-8", "--- \x82t\x82 \x8A", false},
      {"a box top", "\xDA\xC4\xC4\xC4\xC4\xBF", false},
      {"a corner beside a line, well-formed as UTF-8", "  \xC4\xBF", false},
      {"double lines and their corner", "\xCD\xBB \xCD\xBC", false},
      {"blocks and shades", "\xDB\xDB\xB2\xB1\xB0 \xDF\xDC", false},
      {"UTF-8 text beside a lone code-page byte", "Caf\xC3\xA9 \xB3", false},
      {"a sequence cut short at the end", "Caf\xC3", false},
      {"an overlong form", "A\xC0\x80", false},
      {"a surrogate", "A\xED\xA0\x80", false},
      {"past U+10FFFF", "A\xF4\x90\x80\x80", false},
      {"box drawing written as UTF-8", "\xE2\x94\x9C\xE2\x94\x80 a.bin", false},
      {"a multiplication sign", "\"icon.png\" 192 \xC3\x97 192 px", false},
      {"a letter that may be two drawing characters",
       "M\xC3\xB6"
       "bius",
       false},
      {"Cyrillic", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(holds_utf8_text(c.line), c.utf8) << c.what;
}

// Bytes C4 BF are both a corner beside a line and a well-formed two-byte character, so validity
// alone cannot decide. Leads of longer sequences start at E0, above this range, so the triples try
// a two-byte pair with a third drawing byte after it.
TEST(Utf8Text, NoLineOfCodePageArtIsText) {
  // Every pair and triple of the code page's shades, blocks and box drawing
  // characters, as art puts them side by side.
  for (int a = 0xB0; a <= 0xDF; ++a)
    for (int b = 0xB0; b <= 0xDF; ++b) {
      std::string pair{static_cast<char>(a), static_cast<char>(b)};
      EXPECT_FALSE(holds_utf8_text("  " + pair + " ")) << std::hex << a << " " << b;
      // ASSERT ends the test at the first bad triple; with 48 values a place there are 110592 of
      // them, and one broken rule could otherwise print thousands of failures.
      for (int c = 0xB0; c <= 0xDF; ++c)
        ASSERT_FALSE(holds_utf8_text(pair + static_cast<char>(c))) << std::hex << a << b << c;
    }
}

TEST(Utf8Text, NoLineOfTheRealDescriptionsFilesIsText) {
  // Iterating a directory that does not exist throws, so the skip has to come before the loop.
  if (!std::filesystem::exists(QOR_CORPUS_DIR "/files-bbs"))
    GTEST_SKIP() << "needs ../shared/corpus";
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(QOR_CORPUS_DIR "/files-bbs")) {
    ++files;
    std::ifstream in(f.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lines are views that own no text, so bytes has to outlive them.
    std::vector<std::string_view> lines;
    platform::split_lines(bytes, platform::line_ends_of(bytes), lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_FALSE(holds_utf8_text(lines[i])) << f.path().filename() << " line " << i + 1;
  }
  // Without this an empty corpus directory would pass with nothing examined.
  EXPECT_GT(files, 0);
}

TEST(LeadingBlock, OnlyContinuationLinesAboveEveryEntry) {
  using Block = std::optional<std::pair<std::size_t, std::size_t>>;
  const struct {
    const char* what;
    std::vector<std::string_view> lines;
    Block block;
  } cases[] = {
      {"an empty file", {}, std::nullopt},
      {"an entry first", {"A.ZIP a", " more"}, std::nullopt},
      {"a comment line first", {"--- Section", "\tmore"}, std::nullopt},
      {"one space-led line", {" header", "A.ZIP a"}, Block({1, 1})},
      {"space and TAB lines with an empty one between",
       {"", " header", "", "\theader", "A.ZIP a", " more"},
       Block({2, 4})},
      {"nothing but continuation lines", {" a", " b"}, Block({1, 2})},
      {"empty lines only", {"", ""}, std::nullopt},
  };
  // With "---" registered, "--- Section" is a comment line, and the continuation below it belongs
  // to no leading block.
  descriptions::EntryRule rule;
  rule.comments.add("---");
  for (const auto& c : cases) EXPECT_EQ(leading_block(c.lines, rule), c.block) << c.what;
}

// The names a merge takes from DIR, by the listing's own text.
std::vector<std::string> names_of_dir(const std::string& dir) {
  std::string dos_dir = dir;
  std::replace(dos_dir.begin(), dos_dir.end(), '/', '\\');
  std::string listing;
  // The first callback may be called with pieces of the output, so it appends; the second discards
  // what it gets.
  dos::run_builtin_command(
      "DIR " + dos_dir + "\\*.*", [&](std::string_view s) { listing += s; },
      [](std::string_view) {});
  // The parser takes a path, so the text goes through a file. It lies in a directory of its own
  // because the caller reads the listed directory again afterwards, and an extra name there would
  // upset the comparison.
  TempDir scratch(false);
  write_file(scratch / "listing", listing);
  return fileops::names_in_listing(scratch / "listing").strings();
}

TEST(FilesDirectory, ListsWhatDirGivesAndFindsFilesAsDosPathsReachThem) {
  TempDir dir(false);
  for (const char* name : {"GAME.ZIP", "readme", "Long Name Here.txt", "MixedCase.Doc", "NOEXT",
                           "QORMGRTM.TMP", ".hidden"})
    write_file(dir / name, "x");
  testing_support::make_dir(dir / "SUBDIR");
  std::filesystem::create_symlink("GAME.ZIP", dir / "LINK.ZIP");
  std::filesystem::create_symlink("nowhere", dir / "BROKEN.ZIP");
  ::mkfifo((dir / "PIPE.ZIP").c_str(), 0600);

  FilesDirectory files(dir.path());
  EXPECT_EQ(files.listed(), names_of_dir(dir.path()));
  const std::vector<platform::DosEntry> view = platform::dos_view(dir.path());
  // The loop below indexes both lists by the size of view, so a difference in length must stop the
  // test here.
  ASSERT_EQ(files.entries().size(), view.size());
  for (std::size_t i = 0; i < view.size(); ++i) {
    EXPECT_EQ(files.entries()[i].host_name, view[i].host_name);
    EXPECT_EQ(files.entries()[i].dos, view[i].dos);
    EXPECT_EQ(files.entries()[i].is_directory, view[i].is_directory);
  }
  // A directory is listed, with a trailing dot for its missing extension, although
  // has_file("SUBDIR") below is false: listing and finding follow different rules.
  EXPECT_NE(std::find(files.listed().begin(), files.listed().end(), "SUBDIR."),
            files.listed().end());

  // The short name is computed, so the case holds whatever alias the long name receives.
  const std::string alias = platform::short_name("Long Name Here.txt").text();
  // Case does not matter, nor does a trailing dot, and a long name is found both in full and by
  // its alias. A link counts by its target: LINK.ZIP reaches GAME.ZIP, BROKEN.ZIP reaches nothing.
  // A FIFO or directory is no file, and "GAME.ZI" shows that a mere beginning of a name does not
  // match.
  const struct {
    std::string name;
    bool found;
  } cases[] = {
      {"GAME.ZIP", true},      {"README", true},      {"README.", true},
      {"MIXEDCASE.DOC", true}, {alias, true},         {"LONG NAME HERE.TXT", true},
      {"LINK.ZIP", true},      {"BROKEN.ZIP", false}, {"PIPE.ZIP", false},
      {"SUBDIR", false},       {"GONE.ZIP", false},   {"GAME.ZI", false},
  };
  for (const auto& c : cases) EXPECT_EQ(files.has_file(c.name), c.found) << c.name;
}

// The real descriptions files as areas of one board: no line of them is
// UTF-8 text or too wide for the editor, and the lines above their first
// entry are orphans: the CD-ROM files' headers, a FILE_ID.DIZ with no entry,
// a tree drawn in column 1, and (the areas hold no files) entries of names
// without a dot, whose lines read as the file's header.
TEST(CheckOnTheCorpus, OnlyTheHeaderBlocksAreFoundOfTheLineKinds) {
  if (!std::filesystem::exists(QOR_CORPUS_DIR "/files-bbs"))
    GTEST_SKIP() << "needs ../shared/corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(QOR_CORPUS_DIR "/files-bbs"))
    files.push_back(f.path());
  // Directory iteration has no fixed order; sorting ties each area number to the same file on
  // every run and fixes the order of the expected list, where capitals come before small letters.
  std::sort(files.begin(), files.end());
  std::vector<testing_support::AreaSpec> areas;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string dir = "C" + std::to_string(10 + i);
    areas.push_back({dir, dir, ' ', {}, {}});
  }
  TempDir board(false);
  testing_support::write_batch_board(board.path(), areas);
  // copy_file throws on an existing target unless told to overwrite, and the board writer may
  // already have put a descriptions file there.
  for (std::size_t i = 0; i < files.size(); ++i)
    std::filesystem::copy_file(files[i], board / (areas[i].dir + "/FILES.BBS"),
                               std::filesystem::copy_options::overwrite_existing);
  testing_support::Ran r = testing_support::run_qormgr(board.path(), {"check", "--all"});
  EXPECT_EQ(r.err, "");
  std::vector<std::string> orphans;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    EXPECT_EQ(line.find(": utf8: "), std::string::npos) << line;
    EXPECT_EQ(line.find(": wide: "), std::string::npos) << line;
    if (line.find(": orphan: ") == std::string::npos) continue;
    // Turns the area name back into an index: in "C12: orphan: ..." the colon is at 3, so two
    // characters from position 1 give 12, and less 10 that is files[2].
    const std::size_t area = std::stoul(line.substr(1, line.find(':') - 1)) - 10;
    // The corpus file's name replaces the area's, so the expected list does not depend on area
    // numbers.
    orphans.push_back(files.at(area).filename().string() + line.substr(line.find(": orphan: ")));
  }
  EXPECT_EQ(orphans,
            (std::vector<std::string>{
                "EDandD__FILES.BBS: orphan: lines 1-5",
                "ansi-bbs__files_bbs-aminet_amiga_cdrom-walnut_creek.bbs: orphan: lines 6-10",
                "ansi-bbs__files_bbs-cpm_cdrom-walnut_creek-1994.bbs: orphan: lines 1-5",
                "ansi-bbs__files_bbs-project_gutenberg_cdrom-walnut_creek-1994.bbs: orphan: "
                "lines 6-10",
                "ansi-bbs__files_bbs-unknown1.bbs: orphan: line 1",
                "qa-portfolio__FILES.BBS: orphan: lines 1-12",
                "sdf__files.bbs: orphan: lines 1-10",
                "zx-spectrum-various-sources__files.bbs: orphan: lines 1-152",
            }));
}

}  // namespace
}  // namespace batch
