// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/purge_command.h"

#include <string>

#include "batch/files_directory.h"
#include "batch/unified_diff.h"
#include "descriptions/blocks.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/line_starts.h"
#include "descriptions/line_store.h"
#include "fileops/area_entry_rule.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

namespace {

// Whether purge_keep names the area, by its number or its name in any case.
bool kept_by_setting(const config::Board& board, int number) {
  const std::string name = platform::upper_ascii(area_label(board.areas[number]));
  // Each setting is compared whole: for area 3, "3" matches but "03" does not, unless that is the
  // area's name.
  for (const std::string& kept : board.settings.purge_keep)
    if (kept == std::to_string(number) || platform::upper_ascii(kept) == name) return true;
  return false;
}

// The lines without the entries whose file is not there, and how many went.
struct Purged {
  // Views into the lines that were passed in, so the store that holds their text must outlive
  // this.
  std::vector<std::string_view> lines;
  // Counts entries, not lines: a removed entry of three lines adds 1.
  std::size_t entries = 0;
};

// Steps through the lines a block at a time and copies each block across in its old order, leaving
// out those whose entry names a file that is not in the directory. An entry's further lines go or
// stay with it.
Purged without_gone_entries(const std::vector<std::string_view>& lines,
                            const descriptions::EntryRule& rule, const FilesDirectory& files) {
  Purged purged;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string_view line = lines[i];
    // At least 1, since a block size of 0 would leave `i` where it is and the loop would never
    // end.
    const std::size_t block = std::max<std::size_t>(1, descriptions::block_size_at(lines, i, rule));
    // Empty lines, comment lines and continuation lines with no entry above them name no file, so
    // they are kept whatever the directory holds.
    const bool entry =
        !line.empty() && !descriptions::continues_entry(line, rule) && !rule.comments.begins(line);
    const std::string_view name = entry ? descriptions::entry_name(line) : std::string_view();
    // An empty name means there is nothing to look up, so the block is kept.
    if (!name.empty() && !files.has_file(descriptions::dos_name_key(name))) {
      ++purged.entries;
      i += block;
      continue;
    }
    purged.lines.insert(purged.lines.end(), lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(i + block));
    i += block;
  }
  return purged;
}

// One area; false when it could not be read or written.
bool purge_area(const config::Board& board, int number, bool dry_run, const Reporter& report) {
  const config::Area& area = board.areas[number];
  const std::string label = area_label(area);
  // Asked before the disk is touched, so a kept area counts as done even if its files directory is
  // missing.
  if (kept_by_setting(board, number)) {
    report.result(label + ": kept as it is (purge_keep)");
    return true;
  }
  try {
    const std::string files_dos = config::files_directory_path(area, board.cfg.base_path);
    // Without the directory no file could be found, and every entry would look like that of a gone
    // file; the area is left alone and counts as failed.
    if (!directory_at(files_dos)) {
      report.problem(label + ": the files directory " + area.files_directory +
                     " does not exist; nothing purged");
      return false;
    }
    const FilesDirectory files(platform::resolve(files_dos));
    const std::string host =
        platform::resolve(config::descriptions_file_path(area, board.cfg.base_path));
    if (!platform::file_is_there(host)) {
      report.result(label + ": no descriptions file, nothing to purge");
      return true;
    }
    // Taken before the lines are read and handed to the write below: a change by another program
    // after this point can then be told from the file that was read. Taken after the read, it
    // could miss a change made in between.
    const platform::FileIdentity read_from = platform::identity_of(host);
    descriptions::LineStore store;
    const platform::LineEnds ends = store.append_file(host);
    const Purged purged = without_gone_entries(
        store.lines, fileops::area_entry_rule(area, board.cfg.base_path, board.tags), files);
    // With nothing to remove, the file is not rewritten at all.
    if (purged.entries == 0) {
      report.result(label + ": no entry of a gone file, unchanged");
      return true;
    }
    const std::string count = std::to_string(purged.entries) +
                              (purged.entries == 1 ? " entry" : " entries") + " of gone files";
    if (dry_run) {
      const std::string before = platform::read_whole_file(host);
      std::string after;
      for (std::string_view line : purged.lines) {
        after += line;
        // The file's own line ends are used again, so that the diff shows the removed entries and
        // not a change on every line.
        after += ends == platform::LineEnds::Lf ? "\n" : "\r\n";
      }
      report.result(label + ": " + count + " would be removed");
      report.out(unified_diff(before, after, patch_name(host), true));
      return true;
    }
    // `purged.lines` still points into `store`, which has to stay alive and unchanged until this
    // returns.
    descriptions::write_descriptions(host, purged.lines, ends, read_from);
    report.result(label + ": " + count + " removed, written");
    return true;
  } catch (const platform::DosError& e) {
    report.problem(label + ": " + e.coded() + "; nothing purged");
    return false;
  } catch (const platform::FileChanged&) {
    report.problem(label + ": " + area.list_file_name +
                   " was changed by another program during the run; left as it is");
    return false;
  }
}

}  // namespace

int purge_areas(const config::Board& board, const std::vector<int>& areas, bool dry_run,
                const Reporter& report) {
  bool all_done = true;
  // The call stands left of `&&` so that it runs for every area; the other way round, the first
  // failure would skip all the areas after it.
  for (int number : areas) all_done = purge_area(board, number, dry_run, report) && all_done;
  return all_done ? 0 : 1;
}

}  // namespace batch
