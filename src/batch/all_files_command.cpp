// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/all_files_command.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "allfiles/all_files_list.h"
#include "batch/list_file.h"
#include "batch/scratch_dir.h"
#include "batch/unified_diff.h"
#include "fileops/area_entry_rule.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/parallel_in_order.h"
#include "platform/text_file.h"

namespace batch {

namespace {

namespace code = platform::code;

bool is_directory(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One area's section of the list, with its line ends, made whole before it
// goes into the list so that a failure part-way leaves no half section.
// `lines` is the number of lines it has (0 for an area without lines),
// nothing when the area was skipped for `problem`. A section's buffer is used
// again from area to area.
struct AreaSection {
  std::string text;
  std::optional<std::size_t> lines;
  std::string problem;
};

void make_area_section(const config::Board& board, int number, bool dry_run, AreaSection& section) {
  const config::Area& area = board.areas[number];
  const std::string dos = config::descriptions_file_path(area, board.cfg.base_path);
  section.text.clear();
  section.lines.reset();
  section.problem.clear();
  try {
    const std::string host = platform::resolve(dos);
    if (dry_run) {
      // A missing file would be created empty and give no section.
      std::string dir = host.substr(0, host.find_last_of('/') + 1);
      if (!is_directory(dir.empty() ? "." : dir))
        throw platform::DosError(code::kPathNotFound, dos);
      if (!platform::file_is_there(host)) {
        section.lines = 0;
        return;
      }
    }
    section.lines =
        allfiles::append_area(section.text, area.name, host,
                              fileops::area_entry_rule(area, board.cfg.base_path, board.tags),
                              board.cfg.aligned_descriptions == 'Y');
  } catch (const platform::DosError& e) {
    section.problem = unreadable_area(area, e);
  }
}

}  // namespace

int write_all_files(const config::Board& board, bool dry_run, const Reporter& report) {
  const std::string& name = board.cfg.all_files_list;
  if (name.empty()) {
    report.problem("no all-files list is set in the configuration");
    return 1;
  }
  return write_list_file(name, report, [&] {
    bool all_done = true;
    const std::string host = platform::resolve(name);
    std::string whole;  // the list of a dry run
    ListFile list(host, dry_run, [&](std::string_view bytes) { whole += bytes; });
    list.put(allfiles::list_title(board.cfg.board_name) + "\r\n");
    // The areas are read and laid out on all cores, a few ahead of the one
    // whose section goes into the list.
    const std::vector<int> included = allfiles::included_areas(board.areas);
    platform::parallel_in_order<AreaSection>(
        included.size(),
        [&](std::size_t k, AreaSection& section) {
          make_area_section(board, included[k], dry_run, section);
        },
        [&](std::size_t k, AreaSection& section) {
          const std::string label = area_label(board.areas[included[k]]);
          report.step("listing " + label);
          if (!section.lines) {
            report.problem(section.problem);
            all_done = false;
            return;
          }
          const std::size_t lines = *section.lines;
          list.put(section.text);
          report.result(label + ": " +
                        (lines == 0 ? std::string("no lines, not listed")
                                    : std::to_string(lines - 4) +
                                          (lines - 4 == 1 ? " line listed" : " lines listed")));
        });
    if (dry_run) {
      bool existed = platform::file_is_there(host);
      std::string before = existed ? platform::read_whole_file(host) : std::string();
      if (existed && before == whole) {
        report.result(name + ": unchanged");
      } else {
        report.result(name + ": would be written");
        report.out(unified_diff(before, whole, patch_name(host), existed));
      }
    }
    list.commit(name, report);
    return all_done ? 0 : 1;
  });
}

}  // namespace batch
