// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/new_files_command.h"

#include "allfiles/all_files_list.h"
#include "batch/area_listing.h"
#include "batch/list_file.h"
#include "platform/dos_path.h"

namespace batch {

namespace {

// "*** New Files on - BOARD since YYYY-MM-DD ***"
std::string new_files_title(const std::string& board_name, const std::string& since) {
  return "*** New Files on - " + board_name + " since " + since + " ***";
}

}  // namespace

int write_new_files(const config::Board& board, const NewFilesRun& run, const Reporter& report) {
  const std::string name = run.output.empty() ? std::string(kNewFilesList) : run.output;
  // Counted from midnight, not from the present hour: a run on the 15th with 7 days starts at the
  // beginning of the 8th, and the title shows that date.
  const std::time_t since = start_of_day_before(std::time(nullptr), run.days);
  return write_list_file(name, report, [&] {
    bool all_done = true;
    const std::string host =
        run.output.empty() ? platform::host_path_in(".", kNewFilesList) : run.output;
    ListFile list(host, run.dry_run, report.out);
    list.put(new_files_title(board.cfg.board_name, iso_date(since)) + "\r\n");
    AreaListing area;
    std::string section;
    for (int number : allfiles::included_areas(board.areas)) {
      const std::string label = area_label(board.areas[number]);
      report.step("listing " + label);
      // An area that can't be read costs only its own section: the loop goes on, the list is still
      // committed, and the status becomes 1.
      if (!read_area_listing(board, number, since, report, area)) {
        all_done = false;
        continue;
      }
      // Unlike a failed read, this doesn't skip the area, but the run still ends with status 1.
      if (area.files_directory_missing) all_done = false;
      const std::size_t entries = entry_count(area.listed);
      // A dry run prints the list itself, so the counts are kept out of it.
      if (!run.dry_run)
        report.result(label + ": " +
                      (entries == 0
                           ? std::string("no new files, not listed")
                           : std::to_string(entries) +
                                 (entries == 1 ? " new file listed" : " new files listed")));
      if (entries == 0) continue;
      // The assignment drops the previous area's text, so the one string serves all areas.
      section = allfiles::area_banner(board.areas[number].name);
      allfiles::Relayer relayer(area.rule, board.cfg.aligned_descriptions == 'Y');
      for (const ListedBlock& l : area.listed)
        for (std::string_view line : l.block->lines) {
          relayer.append(line, section);
          section += "\r\n";
        }
      list.put(section);
    }
    // Reached only when no exception ended the loop, so a run broken off midway never commits a
    // partial list.
    list.commit(name, report);
    return all_done ? 0 : 1;
  });
}

}  // namespace batch
