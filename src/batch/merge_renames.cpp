// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/merge_renames.h"

#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"

namespace batch {

namespace {

// Brings the DOS renames of long-named files into a merge, for real or as a plan. The real path
// renames on disk and returns the too-new names to its caller; the dry path only plans, then
// changes the captured names itself. Both tell of files left alone in the same words, and both add
// long names to `how`, as the journal's renames do.
void tell_left_alone(const fileops::RenamePlan& plan, const RenameLines& lines) {
  for (const std::string& name : plan.too_new)
    lines.report.result(lines.label +
                        ": left for the next merge, changed less than a minute ago: " +
                        fileops::printable_host_name(name));
  for (const std::string& name : plan.no_free_name)
    lines.report.result(lines.label +
                        ": not renamed, no free DOS name: " + fileops::printable_host_name(name));
}

std::string rename_text(const fileops::DosRename& r) {
  return fileops::printable_host_name(r.from) + " to " + r.to.text();
}

}  // namespace

std::vector<std::string> rename_before_merge(const config::BoardArea& mb, const RenameLines& lines,
                                             fileops::MergeOptions& how) {
  fileops::RenameReport report;
  report.renamed = [&](const fileops::DosRename& r) {
    lines.report.result(lines.label + ": renamed " + rename_text(r));
  };
  fileops::RenamePlan done = fileops::give_dos_names(mb, report);
  tell_left_alone(done, lines);
  // Appended, not assigned: the merge takes the journal's long names into `how` before this runs,
  // and they must stay.
  for (const auto& named : fileops::long_names_of(done.renames)) how.long_names.push_back(named);
  return done.too_new;
}

void take_long_names_of_earlier_renames(const config::BoardArea& mb, fileops::MergeOptions& how) {
  for (const auto& named : fileops::long_names_of(fileops::journal_renames(mb)))
    how.long_names.push_back(named);
}

void plan_before_dry_merge(const config::BoardArea& mb, const RenameLines& lines,
                           descriptions::LineStore& names, bool in_dos_order,
                           fileops::MergeOptions& how) {
  fileops::RenamePlan plan = fileops::plan_area_dos_renames(mb);
  for (const fileops::DosRename& r : plan.renames)
    lines.report.result(lines.label + ": would rename " + rename_text(r));
  tell_left_alone(plan, lines);
  fileops::rename_captured_names(names.lines, names, plan.renames, in_dos_order);
  // Held back here because this function returns nothing; after real renames the caller does it,
  // with the names rename_before_merge returned, once the listing is captured.
  fileops::hold_back_too_new(names.lines, plan.too_new);
  for (const auto& named : fileops::long_names_of(plan.renames)) how.long_names.push_back(named);
}

}  // namespace batch
