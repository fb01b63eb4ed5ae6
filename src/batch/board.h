// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a batch run adds to the board: the areas named on the command line,
// and what the run reports.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/board.h"
#include "platform/dos_error.h"

namespace batch {

// Results go to `out`, problems to `err` (each already prefixed), progress to
// `progress` (only when someone watches).
struct Reporter {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> err;
  std::function<void(std::string_view)> progress;

  void result(const std::string& line) const { out(line + "\n"); }
  void problem(const std::string& text) const { err("qormgr: " + text + "\n"); }
  void step(const std::string& text) const {
    if (progress) progress(text + "\n");
  }
};

// A usage or configuration error: the run ends with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A usage error of the command line itself, reported with the pointer to --help.
struct CommandLineError : UsageError {
  using UsageError::UsageError;
};

// The board in the current directory, read without writing anything; a
// missing or unfinished configuration is a UsageError.
config::Board ready_board();

// The areas named: numbers of the area list or names (any case, trailing
// spaces ignored); with `all`, every assigned area in the list's order.
std::vector<int> chosen_areas(const config::Board& board, const std::vector<std::string>& names,
                              bool all);

// Whether a directory is at the DOS path (a wrong drive throws DosError).
bool directory_at(const std::string& dos_path);

// "NAME" as the area is named in reports.
std::string area_label(const config::Area& area);

// Why an area whose descriptions file could not be read is skipped:
// "NAME: the list directory X does not exist; skipped (...)" and the like.
std::string unreadable_area(const config::Area& area, const platform::DosError& e);

}  // namespace batch
