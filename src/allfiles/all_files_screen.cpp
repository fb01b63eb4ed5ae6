// SPDX-License-Identifier: GPL-3.0-or-later
#include "allfiles/all_files_screen.h"

#include <chrono>
#include <utility>

#include "fileops/area_entry_rule.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace allfiles {

namespace {

constexpr std::chrono::milliseconds kShowEvery{50};

// The first area from `after` on that the list includes, or 0.
int next_included_area(const session::State& st, int after) {
  for (int area : included_areas(st.board.areas))
    if (area > after) return area;
  return 0;
}

session::Step finish(session::State& st) {
  st.running<AllFilesRun>()->writer->commit();
  st.end_operation<AllFilesRun>();
  if (st.active_area >= 1 && st.active_area <= st.board.areas.count())
    return session::Step::ReadActive;
  return session::Step::MainMenu;
}

}  // namespace

session::Step all_files_start(session::State& st) {
  screen::Console& con = st.con;
  const std::string& name = st.board.cfg.all_files_list;
  if (name.empty())
    throw platform::DosError(platform::code::kBadFileName, "no all-files list file is set");
  // Written beside the old list and put in its place at the end, so that
  // callers never download half a list and a failure leaves the old one.
  auto writer = std::make_unique<platform::SafeFileWriter>(platform::resolve(name));
  AllFilesRun& run = st.begin_operation<AllFilesRun>();
  run.writer = std::move(writer);
  con.plain_screen_reset();
  con.line_end();
  con.print_line("One moment please, QORManager is preparing a list of all the files on your BBS.");
  con.present();
  run.writer->write_line(list_title(st.board.cfg.board_name));
  return all_files_next_area(st);
}

session::Step all_files_area(session::State& st) {
  if (!st.running<AllFilesRun>()) return session::Step::MainMenu;
  AllFilesRun& run = *st.running<AllFilesRun>();
  screen::Console& con = st.con;
  const config::Area& area = st.board.areas[run.area];
  std::string path = config::descriptions_file_path(area, st.board.cfg.base_path);
  st.ui.trap = session::Trap::AllFiles;
  con.plain_screen_reset();
  con.locate(6, 1);
  con.print("Reading the file names and file descriptions from ");
  con.print(path);
  con.line_end();
  // Areas go by faster than anyone reads: the screen is shown at most every
  // 50 ms, and the last area's always (at the end of the list).
  const auto now = std::chrono::steady_clock::now();
  if (now - run.shown >= kShowEvery) {
    con.present();
    run.shown = now;
    run.unshown = false;
  } else {
    run.unshown = true;
  }
  platform::SafeFileWriter& list = *run.writer;
  append_area([&list](const std::string& bytes) { list.write(bytes); }, area.name,
              platform::resolve(path),
              fileops::area_entry_rule(area, st.board.cfg.base_path, st.board.tags),
              st.board.cfg.aligned_descriptions == 'Y');
  return session::Step::AllFilesNextArea;
}

session::Step all_files_next_area(session::State& st) {
  if (!st.running<AllFilesRun>()) return session::Step::MainMenu;
  AllFilesRun& run = *st.running<AllFilesRun>();
  run.area = next_included_area(st, run.area);
  if (run.area == 0) {
    if (run.unshown) st.con.present();
    run.unshown = false;
    st.ui.trap = session::Trap::General;
    return finish(st);
  }
  return session::Step::AllFilesArea;
}

}  // namespace allfiles
