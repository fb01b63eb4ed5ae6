#include "batch/area_listing.h"

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace batch {

void report_skipped_area(const config::Area& area, const platform::DosError& e,
                         const Reporter& report) {
  namespace code = platform::code;
  const std::string label = area_label(area);
  if (e.code() == code::kPathNotFound)
    report.problem(label + ": the list directory " + area.list_directory +
                   " does not exist; skipped");
  else if (e.code() == code::kDiskNotReady)
    report.problem(label + ": the drive of " + area.list_directory + " is not ready; skipped");
  else
    report.problem(label + ": error " + std::to_string(e.code()) + " (" + e.what() + "); skipped");
}

bool read_area_listing(const Board& board, int number, std::optional<std::time_t> since,
                       const Reporter& report, AreaListing& out) {
  const config::Area& area = board.areas[number];
  out.listed.clear();
  out.files_directory_missing = false;
  try {
    out.blocks.read(platform::resolve(config::descriptions_file_path(area, board.cfg.base_path)),
                    descriptions::comment_tags(board.tags));
  } catch (const platform::DosError& e) {
    report_skipped_area(area, e, report);
    return false;
  }
  std::string files_dir;
  try {
    files_dir = platform::resolve(config::files_directory_path(area, board.cfg.base_path));
  } catch (const platform::DosError&) {
    // Its drive cannot be reached: the directory is missing to the list.
  }
  EntryFiles files(files_dir);  // an empty path opens no directory
  if (!files.directory_exists() && out.blocks.line_count() > 0) {
    out.files_directory_missing = true;
    report.problem(area_label(area) + ": the files directory " + area.files_directory +
                   " does not exist; its files are shown as missing");
  }
  out.listed = listed_blocks(out.blocks, files, since);
  return true;
}

}  // namespace batch
