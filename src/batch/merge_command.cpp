// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/merge_command.h"

#include <new>
#include <optional>

#include "batch/merge_renames.h"
#include "batch/scratch_dir.h"
#include "batch/unified_diff.h"
#include "descriptions/descriptions_file.h"
#include "fileops/dos_renames.h"
#include "fileops/merge_operation.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

namespace {

namespace code = platform::code;

// Where a merge was when it failed: what a missing directory means there.
enum class Stage { Capture, Gather, Write };

// The command lines of a merge, run as the manager runs them; what they
// print is no one's to read, but a failure shows in the files they leave.
bool run_quietly(std::string_view line) {
  return dos::run_command(line, [](std::string_view) {});
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summary(const fileops::MergedLines& merged, const fileops::MergeCounts& counts,
                    bool changed, bool dry_run) {
  std::string line = plural(counts.added, "name added", "names added") + ", " +
                     plural(counts.removed, "line removed", "lines removed");
  if (merged.order.sorted) line += ", sorted";
  if (merged.order.sort_refused) line += ", not sorted (it holds a comment line)";
  if (!changed)
    line += ", unchanged";
  else
    line += dry_run ? ", would be written" : ", written";
  return line;
}

// A dry run's merge: the listing goes to the scratch directory, nothing in
// the board is created or changed.
fileops::MergedLines dry_merge(const fileops::MergeBoard& mb, const std::string& descriptions_host,
                               fileops::MergeOptions how, const ScratchDir& scratch, Stage& stage,
                               const RenameLines* renames) {
  const std::string files = config::files_directory_path(mb.area, mb.base_path);
  stage = Stage::Capture;
  if (!directory_at(files)) throw platform::DosError(code::kPathNotFound, files);
  std::string listing;
  if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec)
    dos::run_command("DIR " + files + "*.*", [&](std::string_view s) { listing += s; });
  else
    dos::run_builtin_command(
        "DIR " + files + "*.*", [&](std::string_view s) { listing += s; }, [](std::string_view) {});
  write_bytes(scratch.file("listing"), listing);
  descriptions::LineStore names = fileops::names_in_listing(scratch.file("listing"));
  if (renames)
    plan_before_dry_merge(mb, *renames, names, !std::getenv("COMSPEC") || !*std::getenv("COMSPEC"),
                          how);
  const std::vector<std::string_view> captured = names.lines;

  stage = Stage::Gather;
  std::string list_dir = config::full_path(mb.area.list_directory, mb.base_path);
  if (!directory_at(list_dir)) throw platform::DosError(code::kPathNotFound, list_dir);
  descriptions::LineStore described;
  fileops::MergedLines merged;
  if (platform::file_exists(descriptions_host))
    merged.line_ends = described.append_file(descriptions_host);
  if (mb.area.placement == config::Placement::AtEnd) {
    merged.lines = std::move(described);
    merged.lines.append(std::move(names));
  } else {
    merged.lines = std::move(names);
    merged.lines.append(std::move(described));
  }
  merged.order = fileops::clean_and_order(mb, merged.lines, captured, how);
  return merged;
}

fileops::MergedLines real_merge(const fileops::MergeBoard& mb, fileops::MergeOptions how,
                                Stage& stage, const RenameLines* renames) {
  fileops::MergedLines merged;
  stage = Stage::Capture;
  // A run without a screen has no recovery to come back to the listing: an
  // area it gives up on keeps nothing of the run.
  std::vector<std::string_view> names;
  std::vector<std::string> too_new;
  if (renames) too_new = rename_before_merge(mb, *renames, how);
  try {
    merged.lines = fileops::capture_listing_names(mb, run_quietly);
    fileops::hold_back_too_new(merged.lines.lines, too_new);
    fileops::rewrite_listing(mb, merged.lines.lines);
    // Only descriptions from the files need the names apart from the lines.
    if (how.diz_descriptions) names = merged.lines.lines;
    stage = Stage::Gather;
    merged.line_ends = fileops::gather_lines_to_merge(mb, merged.lines, &merged.read_from);
  } catch (...) {
    fileops::remove_listing(mb);
    throw;
  }
  fileops::delete_listing(mb, run_quietly);
  merged.order = fileops::clean_and_order(mb, merged.lines, names, how);
  return merged;
}

class AreaMerge {
 public:
  AreaMerge(const Board& board, int number, const MergeOptions& options, const Reporter& report)
      : area_(board.areas[number]),
        mb_{area_, board.cfg.base_path, board.traps, board.tags},
        options_(options),
        how_{options.diz.value_or(board.settings.diz_descriptions),
             options.diz_layout.value_or(board.settings.diz_layout),
             {},
             {}},
        report_(report),
        label_(area_label(area_)),
        rename_lines_{label_, report},
        give_dos_names_(options.dos_names.value_or(board.settings.give_dos_names)),
        descriptions_dos_(config::descriptions_file_path(area_, board.cfg.base_path)) {}

  // True when the area was merged.
  bool run() {
    std::optional<ScratchDir> scratch;
    try {
      scratch.emplace();
    } catch (const platform::DosError& e) {
      report_.problem(label_ + ": no scratch folder (" + e.what() + "); skipped");
      return false;
    }
    for (int attempt = 0;; ++attempt) {
      Stage stage = Stage::Capture;
      try {
        merge_once(*scratch, stage);
        return true;
      } catch (const platform::DosError& e) {
        if (!recover(e, stage, attempt)) return false;
      } catch (const platform::FileChanged&) {
        report_.problem(label_ + ": " + descriptions_dos_ +
                        " was changed by another program during the run; left as it is");
        return false;
      } catch (const std::bad_alloc&) {
        report_.problem(label_ + ": out of memory; skipped, nothing written");
        return false;
      }
    }
  }

 private:
  void merge_once(const ScratchDir& scratch, Stage& stage) {
    stage = Stage::Capture;
    const std::string host = platform::resolve(descriptions_dos_);
    const bool existed = platform::file_exists(host);
    // A dry run shows the change as a diff; a real run only compares, on disk.
    const std::string before_bytes =
        existed && options_.dry_run ? platform::read_whole_file(host) : std::string();
    fileops::LineFingerprints before;
    if (existed) {
      descriptions::LineStore old;
      old.append_file(host);
      before = fileops::fingerprints_of(old.lines);
    }

    const RenameLines* renames = give_dos_names_ ? &rename_lines_ : nullptr;
    fileops::MergedLines merged = options_.dry_run
                                      ? dry_merge(mb_, host, how_, scratch, stage, renames)
                                      : real_merge(mb_, how_, stage, renames);
    stage = Stage::Write;
    // The bytes the merged list is written as, made by the writer itself.
    const std::vector<std::string_view>& lines = merged.lines.lines;
    const std::string written = scratch.file("merged");
    descriptions::write_descriptions(written, lines, merged.line_ends);
    fileops::MergeCounts counts = fileops::count_changes(before, lines);
    if (options_.dry_run) {
      const std::string after_bytes = platform::read_whole_file(written);
      const bool changed = !existed || after_bytes != before_bytes;
      report_notes(merged);
      report_.result(label_ + ": " + summary(merged, counts, changed, true));
      if (changed) report_.out(unified_diff(before_bytes, after_bytes, patch_name(host), existed));
      return;
    }
    const bool changed = !existed || !same_bytes(host, written);
    if (changed) descriptions::write_descriptions(host, lines, merged.line_ends, merged.read_from);
    report_notes(merged);
    report_.result(label_ + ": " + summary(merged, counts, changed, false));
  }

  // Why each new file that could have been described was not, one line each.
  void report_notes(const fileops::MergedLines& merged) const {
    for (const fileops::NameDescription& d : merged.order.descriptions) {
      const std::string reason = archives::note_text(d.outcome, d.kind);
      if (!reason.empty()) report_.problem(label_ + ": " + d.name + ": no description: " + reason);
    }
  }

  // What a recovery screen would have asked, answered for the batch run:
  // true when the merge is to be tried again.
  bool recover(const platform::DosError& e, Stage stage, int attempt) {
    const bool files = stage == Stage::Capture;
    const std::string& held = files ? area_.files_directory : area_.list_directory;
    if (e.code() == code::kPathNotFound) {
      std::string what = std::string(files ? "the files directory " : "the list directory ") +
                         held + " does not exist";
      if (options_.create_dirs && !options_.dry_run && attempt == 0 && !held.empty()) {
        std::string full = config::full_path(held, mb_.base_path);
        run_quietly("MD " + full.substr(0, full.size() - 1));
        if (directory_at(full)) {
          report_.step(label_ + ": created " + full);
          return true;
        }
        report_.problem(label_ + ": " + what + " and could not be created; skipped");
        return false;
      }
      const char* hint = !options_.create_dirs ? " (--create-dirs creates it)"
                         : options_.dry_run    ? " (a dry run creates no directory)"
                                               : "";
      report_.problem(label_ + ": " + what + "; skipped" + hint);
      return false;
    }
    if (e.code() == code::kDiskNotReady) {
      report_.problem(label_ + ": the drive of " + held + " is not ready; skipped");
      return false;
    }
    report_.problem(label_ + ": error " + std::to_string(e.code()) + " (" + e.what() +
                    "); skipped");
    return false;
  }

  const config::Area& area_;
  fileops::MergeBoard mb_;
  const MergeOptions& options_;
  fileops::MergeOptions how_;
  const Reporter& report_;
  std::string label_;
  RenameLines rename_lines_;
  bool give_dos_names_;
  std::string descriptions_dos_;
};

}  // namespace

int merge_areas(const Board& board, const std::vector<int>& areas, const MergeOptions& options,
                const Reporter& report) {
  bool all_done = true;
  for (int number : areas) {
    report.step("merging " + area_label(board.areas[number]));
    all_done = AreaMerge(board, number, options, report).run() && all_done;
  }
  return all_done ? 0 : 1;
}

}  // namespace batch
