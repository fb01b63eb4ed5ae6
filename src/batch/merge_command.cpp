// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/merge_command.h"

#include <algorithm>
#include <new>
#include <optional>

#include "batch/merge_renames.h"
#include "batch/scratch_dir.h"
#include "batch/unified_diff.h"
#include "descriptions/blocks.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/line_store.h"
#include "fileops/area_entry_rule.h"
#include "fileops/arrival_checks.h"
#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"
#include "fileops/merge_operation.h"
#include "fileops/merge_run.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/interpreter_setting.h"
#include "platform/text_file.h"

namespace batch {

namespace {

namespace code = platform::code;

// Where a merge was when it failed (its stage) tells what a missing directory means there.
using fileops::MergeStage;

// The command lines of a merge, run as the manager runs them; what they
// print is no one's to read, but a failure shows in the files they leave.
bool run_quietly(std::string_view line) {
  return dos::run_command(line, [](std::string_view) {});
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summary(const fileops::MergeOrder& order, const fileops::MergeCounts& counts,
                    bool changed, bool dry_run) {
  std::string line = plural(counts.added, "name added", "names added") + ", " +
                     plural(counts.removed, "line removed", "lines removed");
  if (order.sorted) line += ", sorted";
  if (order.sort_refused) line += ", not sorted (it holds a comment line)";
  if (!changed)
    line += ", unchanged";
  else
    line += dry_run ? ", would be written" : ", written";
  return line;
}

bool own_interpreter() {
  return platform::comspec().has_value();
}

// A dry run's listing: DIR's output, kept in the scratch directory; nothing
// in the board is created or changed.
fileops::MergeRun::DryRun dry_run_in(const ScratchDir& scratch, const std::string& files) {
  return {scratch.file("listing"),
          [files](const std::string& command_line, const std::string& listing_host) {
            if (!directory_at(files)) throw platform::DosError(code::kPathNotFound, files);
            std::string listing;
            auto keep = [&](std::string_view s) { listing += s; };
            if (own_interpreter())
              dos::run_command(command_line, keep);
            else
              dos::run_builtin_command(command_line, keep, [](std::string_view) {});
            write_bytes(listing_host, listing);
          }};
}

// The stages of one merge of the area, up to the list that is to be written.
// The arrival checks of the new files, run once the renames are made: the
// names the merge is to leave out.
using ArrivalStep = std::function<std::vector<std::string>()>;

void run_stages(fileops::MergeRun& run, const config::BoardArea& mb, fileops::MergeOptions how,
                MergeStage& stage, const RenameLines* renames, const ArrivalStep& check_arrivals) {
  // An area whose list directory is missing is skipped (or the directory
  // made) before anything is written in its folders.
  const std::string list_dir = config::full_path(mb.area.list_directory, mb.base_path());
  if (directory_at(config::files_directory_path(mb.area, mb.base_path())) &&
      !directory_at(list_dir)) {
    stage = MergeStage::Gather;
    throw platform::DosError(code::kPathNotFound, list_dir);
  }
  stage = MergeStage::Capture;
  std::vector<std::string> too_new;
  take_long_names_of_earlier_renames(mb, how);
  if (renames && !run.dry()) too_new = rename_before_merge(mb, *renames, how);
  const std::vector<std::string> left_out = check_arrivals();
  // A run without a screen has no recovery to come back to the listing: an
  // area it gives up on keeps nothing of the run.
  try {
    run.capture(mb, run_quietly, [&](descriptions::LineStore& names) {
      if (!run.dry())
        fileops::hold_back_too_new(names.lines, too_new);
      else if (renames)
        plan_before_dry_merge(mb, *renames, names, !own_interpreter(), how);
      fileops::hold_back_too_new(names.lines, left_out);
    });
    stage = MergeStage::Gather;
    if (run.dry() && !directory_at(list_dir))
      throw platform::DosError(code::kPathNotFound, list_dir);
    run.gather(mb);
  } catch (...) {
    if (!run.dry()) fileops::remove_listing(mb);
    throw;
  }
  run.delete_listing(mb, run_quietly);
  run.clean_and_order(mb, how);
}

class AreaMerge {
 public:
  AreaMerge(const config::Board& board, int number, const MergeRequest& options,
            const Reporter& report)
      : board_(board),
        number_(number),
        arrivals_(fileops::ArrivalSettings::of(board.settings)),
        area_(board.areas[number]),
        mb_{board, area_, number},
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

  // Whether every new file passed the board's checks (none was held).
  bool all_passed() const { return all_passed_; }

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
      MergeStage stage = MergeStage::Capture;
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
  void merge_once(const ScratchDir& scratch, MergeStage& stage) {
    stage = MergeStage::Capture;
    const std::string host = platform::resolve(descriptions_dos_);
    const bool existed = platform::file_is_there(host);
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
    fileops::MergeRun run =
        options_.dry_run ? fileops::MergeRun(dry_run_in(
                               scratch, config::files_directory_path(mb_.area, mb_.base_path())))
                         : fileops::MergeRun();
    run_stages(run, mb_, how_, stage, renames, [&] { return check_arrivals(); });
    stage = MergeStage::Write;
    // The bytes the merged list is written as, made by the writer itself.
    const std::string written = scratch.file("merged");
    run.write_copy(written);
    fileops::MergeCounts counts =
        fileops::count_changes(before, run.lines().lines, run.order().rule);
    if (options_.dry_run) {
      const std::string after_bytes = platform::read_whole_file(written);
      const bool changed = !existed || after_bytes != before_bytes;
      report_notes(run.order());
      report_.result(label_ + ": " + summary(run.order(), counts, changed, true));
      if (changed) report_.out(unified_diff(before_bytes, after_bytes, patch_name(host), existed));
      return;
    }
    const bool changed = !existed || !platform::same_file_bytes(host, written);
    if (changed) run.write(mb_);
    fileops::remove_rename_journal(mb_);
    report_notes(run.order());
    report_.result(label_ + ": " + summary(run.order(), counts, changed, false));
  }

  // The board's checks of the area's new files; a file that fails is held
  // (in a dry run, only told of). The names the merge leaves out.
  std::vector<std::string> check_arrivals() {
    if (!arrivals_.any()) return {};
    std::optional<fileops::HoldFolder> hold;
    if (!options_.dry_run) hold = fileops::hold_folder(board_.settings.hold_dir, mb_.base_path());
    const fileops::ArrivalReport found =
        fileops::check_arrivals(mb_, arrivals_, hold ? &*hold : nullptr);
    for (const fileops::HeldUpload& h : found.held) {
      if (options_.dry_run) {
        report_.result(label_ + ": " + h.name + ": would be held: " + h.reason);
      } else {
        report_.problem(label_ + ": " + h.name + ": held: " + h.reason +
                        (h.held_as.empty() ? "" : " (" + hold->dos_dir + h.held_as + ")"));
      }
      all_passed_ = false;
    }
    for (const fileops::HeldUpload& h : found.unmoved) {
      report_.problem(label_ + ": " + h.name + ": not listed: " + h.reason);
      all_passed_ = false;
    }
    for (const auto& [name, note] : found.notes) report_.result(label_ + ": " + name + ": " + note);
    return found.left_out();
  }

  // Why each new file that could have been described was not, and each new
  // entry under the manager's alias of a name, one line each.
  void report_notes(const fileops::MergeOrder& order) const {
    for (const fileops::NameDescription& d : order.descriptions) {
      const std::string reason = archives::note_text(d.outcome, d.kind);
      if (!reason.empty()) report_.problem(label_ + ": " + d.name + ": no description: " + reason);
    }
    for (const fileops::AliasedName& a : order.aliased)
      report_.problem(label_ + ": " + fileops::printable_host_name(a.host_name) + ": listed as " +
                      a.listed +
                      ": DOS programs cannot open it under that name (--dos-names or "
                      "dos_names=rename gives it an 8.3 name)");
  }

  // Whether the area's descriptions file holds an entry (a line that names a
  // file: no comment line, no line that continues another).
  bool lists_files() const {
    const std::string host = platform::resolve(descriptions_dos_);
    if (!platform::file_is_there(host)) return false;
    descriptions::LineStore store;
    store.append_file(host);
    const descriptions::EntryRule rule =
        fileops::area_entry_rule(area_, mb_.base_path(), mb_.tags());
    return std::any_of(store.lines.begin(), store.lines.end(), [&](std::string_view line) {
      return !line.empty() && !descriptions::continues_entry(line, rule) &&
             !rule.comments.begins(line);
    });
  }

  // What a recovery screen would have asked, answered for the batch run:
  // true when the merge is to be tried again.
  bool recover(const platform::DosError& e, MergeStage stage, int attempt) {
    const bool files = stage == MergeStage::Capture;
    const std::string& held = files ? area_.files_directory : area_.list_directory;
    if (e.code() == code::kPathNotFound) {
      std::string what = std::string(files ? "the files directory " : "the list directory ") +
                         held + " does not exist";
      if (options_.create_dirs && !options_.dry_run && attempt == 0 && !held.empty()) {
        // A files directory made anew is empty: the merge would take every
        // entry of the area's descriptions file away (a folder on a drive not
        // mounted looks missing too). Such an area is left as it is.
        if (files && lists_files()) {
          report_.problem(label_ + ": " + what + ", and " + descriptions_dos_ +
                          " lists files; skipped (not created: a merge of an empty folder would "
                          "remove their entries)");
          return false;
        }
        std::string full = config::full_path(held, mb_.base_path());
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
    report_.problem(label_ + ": " + e.coded() + "; skipped");
    return false;
  }

  const config::Board& board_;
  int number_;
  fileops::ArrivalSettings arrivals_;
  bool all_passed_ = true;
  const config::Area& area_;
  config::BoardArea mb_;
  const MergeRequest& options_;
  fileops::MergeOptions how_;
  const Reporter& report_;
  std::string label_;
  RenameLines rename_lines_;
  bool give_dos_names_;
  std::string descriptions_dos_;
};

}  // namespace

int merge_areas(const config::Board& board, const std::vector<int>& areas,
                const MergeRequest& options, const Reporter& report) {
  bool all_done = true;
  for (int number : areas) {
    report.step("merging " + area_label(board.areas[number]));
    AreaMerge merge(board, number, options, report);
    all_done = merge.run() && merge.all_passed() && all_done;
  }
  return all_done ? 0 : 1;
}

}  // namespace batch
