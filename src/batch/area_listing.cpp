// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/area_listing.h"

#include <sys/stat.h>

#include "fileops/area_entry_rule.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace batch {

bool read_area_blocks(const config::Board& board, int number, const Reporter& report,
                      AreaListing& out) {
  namespace code = platform::code;
  const config::Area& area = board.areas[number];
  // Cleared before anything can throw, so that an `out` used again for a skipped area does not
  // still hold the rows of the area before.
  out.listed.clear();
  out.files_directory_missing = false;
  try {
    // The rule has to be in place before the read, which uses it to tell entries from comment and
    // continuation lines.
    out.rule = fileops::area_entry_rule(area, board.cfg.base_path, board.tags);
    out.blocks.read(platform::resolve(config::descriptions_file_path(area, board.cfg.base_path)),
                    out.rule);
    return true;
  } catch (const platform::DosError& e) {
    report.problem(unreadable_area(area, e));
    return false;
  }
}

namespace {

// Empty when its drive cannot be reached: the directory is missing to a list.
std::string files_host_directory(const config::Board& board, const config::Area& area) {
  try {
    return platform::resolve(config::files_directory_path(area, board.cfg.base_path));
  } catch (const platform::DosError&) {
    // Callers take the empty path as a missing directory, so an unreachable drive does not stop
    // the listing.
    return {};
  }
}

void report_missing(const config::Area& area, const Reporter& report) {
  report.problem(area_label(area) + ": the files directory " + area.files_directory +
                 " does not exist; its files are shown as missing");
}

}  // namespace

// Needs out.blocks already filled for the same area by read_area_blocks; it does not read the
// descriptions itself.
void list_area_blocks(const config::Board& board, int number, std::optional<std::time_t> since,
                      const Reporter* report, AreaListing& out) {
  const config::Area& area = board.areas[number];
  EntryFiles files(files_host_directory(board, area));  // an empty path opens no directory
  // A descriptions file without lines has no entries to show as missing, so its absent directory
  // is neither flagged nor reported.
  out.files_directory_missing = !files.directory_exists() && out.blocks.line_count() > 0;
  if (out.files_directory_missing && report) report_missing(area, *report);
  // Runs even when the directory is missing, so the area's entries can still be listed.
  out.listed = listed_blocks(out.blocks, files, since);
}

bool files_directory_there(const config::Board& board, int number, const Reporter& report) {
  const config::Area& area = board.areas[number];
  struct stat st;
  const std::string dir = files_host_directory(board, area);
  // A path that exists but is not a directory counts as missing too. Unlike list_area_blocks, this
  // reports the directory whether or not the area has description lines.
  if (!dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  report_missing(area, report);
  return false;
}

bool read_area_listing(const config::Board& board, int number, std::optional<std::time_t> since,
                       const Reporter& report, AreaListing& out) {
  // Only a failure to read the descriptions gives false; a missing files directory is reported and
  // still gives true, with out.files_directory_missing set.
  if (!read_area_blocks(board, number, report, out)) return false;
  list_area_blocks(board, number, since, &report, out);
  return true;
}

}  // namespace batch
