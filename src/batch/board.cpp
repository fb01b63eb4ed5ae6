// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/board.h"

#include <cstdlib>

#include "platform/ascii.h"
#include "platform/dos_path.h"

namespace batch {

namespace {

// Loads the board for a batch run, finds the areas it names and words the reports about them.
// ready_board returns only a finished configuration; chosen_areas then turns the words of the
// command line into area numbers through find_area, where areas count from 1 and 0 means no match.
// An area is assigned when its files directory is neither empty nor starts with '*', and
// chosen_areas lets no other through. Wrong input is thrown as UsageError or CommandLineError, not
// returned.
bool assigned(const config::Area& area) {
  return !area.files_directory.empty() && area.files_directory[0] != '*';
}

std::string without_trailing_spaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::lower_ascii(a[i]) != platform::lower_ascii(b[i])) return false;
  }
  return true;
}

// The area numbered or named by `word`, or 0.
int find_area(const config::Board& board, const std::string& word) {
  // Up to four digits are always a number, so "12" never finds an area named 12. "12345" is too
  // long for that and is looked up as a name.
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos &&
      word.size() <= 4) {
    int n = std::atoi(word.c_str());
    return board.areas.valid(n) ? n : 0;
  }
  std::string wanted = without_trailing_spaces(word);
  // When two areas share a name, the one with the lower number is found; the other can be reached
  // by its number.
  for (int i = 1; i <= board.areas.count(); ++i)
    if (same_name(without_trailing_spaces(board.areas[i].name), wanted)) return i;
  return 0;
}

}  // namespace

config::Board ready_board() {
  config::LoadedBoard loaded = config::load_board(config::LoadMode::ReadOnly);
  switch (loaded.state) {
    case config::BoardLoad::Ready:
      break;
    case config::BoardLoad::NoConfiguration:
      throw UsageError("no QORMGR.DAT in this directory; run qormgrsu to set up the board");
    case config::BoardLoad::SetupNeeded:
      throw UsageError("the configuration in QORMGR.DAT is not finished; run qormgrsu");
  }
  return std::move(loaded.board);
}

std::vector<int> chosen_areas(const config::Board& board, const std::vector<std::string>& names,
                              bool all) {
  std::vector<int> chosen;
  if (all) {
    if (!names.empty()) throw CommandLineError("name areas or give '--all', not both");
    // Unassigned areas are passed over here, but one that is named is refused below.
    for (int i = 1; i <= board.areas.count(); ++i)
      if (assigned(board.areas[i])) chosen.push_back(i);
    return chosen;
  }
  if (names.empty()) throw CommandLineError("name at least one area, or give '--all'");
  for (const std::string& word : names) {
    int n = find_area(board, word);
    if (n == 0) throw CommandLineError("no file area '" + word + "' on this board");
    if (!assigned(board.areas[n]))
      throw CommandLineError("file area " + std::to_string(n) + " is not assigned");
    // Named areas keep the order in which they were typed.
    chosen.push_back(n);
  }
  return chosen;
}

bool directory_at(const std::string& dos_path) {
  return platform::is_dos_directory(dos_path);
}

std::string area_label(const config::Area& area) {
  return without_trailing_spaces(area.name);
}

std::string unreadable_area(const config::Area& area, const platform::DosError& e) {
  const std::string label = area_label(area);
  // This case and the next get words of their own; other codes fall through to the error's text.
  if (e.code() == platform::code::kPathNotFound)
    return label + ": the list directory " + area.list_directory +
           " does not exist; skipped (qormgr merge --create-dirs creates it)";
  if (e.code() == platform::code::kDiskNotReady)
    return label + ": the drive of " + area.list_directory + " is not ready; skipped";
  return label + ": " + e.coded() + "; skipped";
}

}  // namespace batch
