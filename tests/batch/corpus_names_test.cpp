// SPDX-License-Identifier: GPL-3.0-or-later
// The real descriptions files with their files on disk under the names their
// entries give (small letters where they have them, long names in quotes):
// a merge adds no second entry for a listed file, and the check finds after
// the merge nothing it did not find before.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "batch/batch_board.h"
#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "platform/dos_names.h"

namespace {

using testing_support::AreaSpec;
using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_file;

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes.substr(0, bytes.find('\x1a'))) {
    if (c == '\n') continue;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The host names the entries give: 8.3 names in their own case, and long
// names in double quotes; one file for each DOS name.
std::vector<std::string> files_of(const std::vector<std::string>& lines) {
  std::vector<std::string> files;
  std::set<std::string> taken{"FILES.BBS", "FILES.BAK"};
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
    const std::string name(descriptions::entry_name(line));
    const bool long_name = line[0] == '"' && !name.empty() && name.find('/') == std::string::npos &&
                           name[0] != '.' &&
                           name.find_first_of("\x01\x02\x1b") == std::string::npos;
    if (!platform::short_form(name) && !long_name) continue;
    if (taken.insert(descriptions::dos_name_key(name)).second) files.push_back(name);
  }
  return files;
}

// The findings of the check, without its count line and without the line
// numbers, which a sort changes.
std::set<std::string> findings(const std::string& board) {
  std::set<std::string> found;
  std::istringstream out(run_qormgr(board, {"check", "--all"}).out);
  for (std::string line; std::getline(out, line);) {
    if (line.find(" finding") != std::string::npos || line.find("no findings") != std::string::npos)
      continue;
    line = line.substr(0, line.find(" (line"));
    line = std::regex_replace(line, std::regex("lines? [0-9]+(-[0-9]+)?"), "line N");
    found.insert(line);
  }
  return found;
}

TEST(CorpusNames, AMergeOfTheRealFilesWithTheirFilesAddsNoSecondEntry) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string original = read_file(entry.path().string());
    const std::vector<std::string> before = lines_of(original);
    const std::vector<std::string> files = files_of(before);
    for (char placement : {' ', 'A', 'E'}) {
      SCOPED_TRACE(entry.path().filename().string() + " in a '" + placement + "' area");
      TempDir board(false);
      testing_support::write_batch_board(board.path(),
                                         {AreaSpec{"AREA", "Area", placement, files, {}}});
      write_file(board / "AREA/FILES.BBS", original);
      const std::set<std::string> found_before = findings(board.path());
      const auto ran = run_qormgr(board.path(), {"merge", "--all"});
      ASSERT_EQ(ran.status, 0) << ran.err;
      EXPECT_NE(ran.out.find("0 names added"), std::string::npos) << ran.out;
      const std::vector<std::string> after = lines_of(read_file(board / "AREA/FILES.BBS"));
      // No name alone stands for a file that an entry describes.
      descriptions::EntryRule rule;
      for (const std::string& f : files) rule.files.add(f);
      std::set<std::string> described;
      for (const std::string& line : after)
        if (!line.empty() && !descriptions::is_name_alone(line) &&
            !descriptions::continues_entry(line, rule))
          described.insert(descriptions::dos_name_key(descriptions::entry_name(line)));
      for (const std::string& line : after) {
        if (descriptions::is_name_alone(line)) {
          EXPECT_EQ(described.count(descriptions::dos_name_key(line)), 0u) << "a twin: " << line;
        }
      }
      for (const std::string& f : findings(board.path()))
        EXPECT_EQ(found_before.count(f), 1u) << "new after the merge: " << f;
    }
  }
}

}  // namespace
