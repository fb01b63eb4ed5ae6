// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/dos_renames_screen.h"

#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"

namespace fileops {

// Connects the renaming of long-named files to the merge screen and the merge run. Callbacks
// report each outcome as it happens, while the long names, from this run's renames or an earlier
// journal, collect in the same MergeRun.
std::vector<std::string> give_dos_names_on_screen(session::State& st,
                                                  const config::BoardArea& board, MergeRun& run) {
  screen::Console& con = st.con;
  RenameReport report;
  report.renamed = [&](const DosRename& r) {
    con.print_line("Renamed " + long_name_text(r.from) + " to " + r.to.text());
    con.present();
    // Recorded per rename rather than from the returned plan, so the names already changed are
    // kept when a later rename throws.
    run.add_long_name(listed_name(r.to), r.from);
  };
  report.too_new = [&](const std::string& name) {
    con.print_line("Left for the next merge, changed less than a minute ago: " +
                   long_name_text(name));
  };
  report.no_free_name = [&](const std::string& name) {
    con.print_line("Not renamed, no free DOS name: " + long_name_text(name));
  };
  return give_dos_names(board, report).too_new;
}

void take_long_names_of_earlier_renames(const config::BoardArea& board, MergeRun& run) {
  for (const DosRename& r : journal_renames(board)) run.add_long_name(listed_name(r.to), r.from);
}

}  // namespace fileops
