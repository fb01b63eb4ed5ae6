// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a merge checks of the files that arrived in an area before it lists
// them (the board's arrival_checks): an archive read through with every CRC
// checked, a virus scanner's word, and no duplicate of a file of the board
// by its bytes or of an entry of another area by its name. A file that
// fails a check is held: moved into the hold folder with the reason, never
// listed and never deleted. Checks fail closed: a scanner that cannot say is
// a file held.

#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "archives/archive_test.h"
#include "config/area_list.h"
#include "config/board_settings.h"
#include "fileops/hold_folder.h"
#include "fileops/merge_operation.h"

namespace fileops {

struct ArrivalSettings {
  bool integrity = false;
  bool scan = false;
  bool dupes = false;
  std::string scan_command;
  std::chrono::milliseconds scan_time{std::chrono::minutes(5)};
  archives::TestLimits archive_limits;
  // All the archive tests of one merge.
  std::chrono::milliseconds merge_time{std::chrono::minutes(30)};

  static ArrivalSettings of(const config::BoardSettings& board);
  bool any() const { return integrity || scan || dupes; }
};

struct HeldUpload {
  std::string name;     // as the area's listing gives it
  std::string reason;   // "damaged archive: CRC error in PROGRAM.EXE"
  std::string held_as;  // its name in the hold folder; empty in a dry run
};

struct ArrivalReport {
  std::vector<HeldUpload> held;
  // Files listed with a word of the checks: {"BIG.ISO", "not tested: too large"}.
  std::vector<std::pair<std::string, std::string>> notes;
  // Names too new to check (a file still arriving): they wait for the next merge.
  std::vector<std::string> waiting;
  // Held files that could not be moved: they wait where they are, unlisted.
  std::vector<HeldUpload> unmoved;

  // The names the merge leaves out: the held, the waiting and the unmoved.
  std::vector<std::string> left_out() const;
};

// Checks the area's new files: those no entry of its descriptions file
// names, that are no file of the manager's own, and that have settled. With
// `hold`, a file that fails is moved there; without (a dry run), it is only
// told of.
ArrivalReport check_arrivals(const config::BoardArea& board, const ArrivalSettings& settings,
                             const HoldFolder* hold, std::time_t now = std::time(nullptr));

// The checks of one file that arrived elsewhere (a file echo's inbound) for
// the area, under `name` there: the reason to hold it, or empty when it
// passed; notes go into `report`.
std::string arrival_finding(const config::BoardArea& board, const ArrivalSettings& settings,
                            const std::string& host_path, const std::string& name,
                            ArrivalReport& report, bool dry_run);

}  // namespace fileops
