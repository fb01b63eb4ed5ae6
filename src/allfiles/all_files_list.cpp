#include "allfiles/all_files_list.h"

#include "config/area_list.h"
#include "descriptions/entry.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace allfiles {

namespace {

constexpr std::size_t kHeadWidth = 16;

// The first area from `after` on that the list includes, or 0.
int next_included_area(const session::State& st, int after) {
  for (int i = after + 1; i <= st.areas.count(); ++i)
    if (st.areas[i].all_files == 'Y') return i;
  return 0;
}

session::Step finish(session::State& st) {
  st.all_files_writer->commit();
  st.all_files_writer.reset();
  st.all_files_area = 0;
  if (st.active_area >= 1 && st.active_area <= st.areas.count()) return session::Step::ReadActive;
  return session::Step::MainMenu;
}

}  // namespace

namespace {

// relaid() into a buffer that is used again for every line.
void relay(const std::string& line, const descriptions::TagList& tags, std::string& out) {
  out.clear();
  auto space = line.find(' ');
  std::size_t s = space == std::string::npos ? 0 : space + 1;
  if (line.size() <= s || descriptions::comment_tag(line, tags) != 0) {
    out = line;
    return;
  }
  out.append(line, 0, s);
  if (s < kHeadWidth) out.append(kHeadWidth - s, ' ');
  out.append(line, s, std::string::npos);
}

}  // namespace

std::string relaid(const std::string& line, const descriptions::TagList& tags) {
  std::string out;
  relay(line, tags, out);
  return out;
}

void append_area(platform::SafeFileWriter& list, const std::string& area_name,
                 const std::string& host_path, const descriptions::TagList& tags) {
  platform::create_if_missing(host_path);
  platform::LineReader reader(host_path);
  std::string line;
  if (!reader.next(line)) return;
  const std::string stars(79, '*');
  list.write_line(" ");
  list.write_line(stars);
  list.write_line("*************** " + area_name + " ***************");
  list.write_line(stars);
  std::string out;
  do {
    relay(line, tags, out);
    list.write_line(out);
  } while (reader.next(line));
}

session::Step all_files_start(session::State& st) {
  screen::Console& con = st.con;
  const std::string& name = st.cfg.all_files_list;
  if (name.empty())
    throw platform::DosError(platform::code::kBadFileName, "no all-files list file is set");
  // Written beside the old list and put in its place at the end, so that
  // callers never download half a list and a failure leaves the old one.
  st.all_files_writer = std::make_unique<platform::SafeFileWriter>(platform::resolve(name));
  con.plain_screen_reset();
  con.line_end();
  con.print_line("One moment please, QORManager is preparing a list of all the files on your BBS.");
  con.present();
  st.all_files_writer->write_line("*** List of ALL Files on - " + st.cfg.board_name + " ***");
  st.all_files_area = 0;
  return all_files_next_area(st);
}

session::Step all_files_area(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& area = st.areas[st.all_files_area];
  std::string path = config::descriptions_file_path(area, st.cfg.base_path);
  st.trap = session::Trap::AllFiles;
  con.plain_screen_reset();
  con.locate(6, 1);
  con.print("Reading the file names and file descriptions from ");
  con.print(path);
  con.line_end();
  con.present();
  append_area(*st.all_files_writer, area.name, platform::resolve(path), st.tags);
  return session::Step::AllFilesNextArea;
}

session::Step all_files_next_area(session::State& st) {
  st.all_files_area = next_included_area(st, st.all_files_area);
  if (st.all_files_area == 0) {
    st.trap = session::Trap::General;
    return finish(st);
  }
  return session::Step::AllFilesArea;
}

}  // namespace allfiles
