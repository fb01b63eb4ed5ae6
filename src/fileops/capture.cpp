/*
 * Has the command interpreter write a DIR listing of the active area's files directory to a file,
 * then reduces the lines it keeps to file names. The names go two ways: into st.work for the merge
 * step, and back into the listing file, from which they can be read again later. The file is found
 * by a path built anew from the active area at each call, so that area must stay the same until
 * the file has been read back and deleted.
 */
#include "fileops/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include "config/area_list.h"
#include "fileops/listing.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/command_output.h"

namespace fileops {

namespace {

std::string files_path(const session::State& st) {
  return config::files_directory_path(st.areas[st.active_area], st.cfg.base_path);
}

// Deletes the listing file and writes it anew with the names; failures are
// passed over (the names stay in the list either way).
void rewrite_listing(const std::string& host, const std::vector<std::string>& names) {
  ::unlink(host.c_str());
  // O_EXCL makes the open fail if the name still exists after the unlink, so old contents are
  // never mixed with the new names.
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::string bytes;
  for (const std::string& n : names) bytes += n + "\r\n";
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write may take only part of the bytes, so the loop goes on from where it stopped; an error
    // ends it with a shorter file.
    ssize_t w = ::write(fd, p, left);
    if (w <= 0) break;
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  ::close(fd);
}

}  // namespace

void announce_capture(session::State& st) {
  screen::Console& con = st.con;
  con.text_colour();
  con.print("Reading all the filenames in ");
  con.emphasis_colour();
  con.print(st.areas[st.active_area].name);
  con.text_colour();
  con.line_end();
  con.present();
}

session::Step capture_names(session::State& st) {
  st.trap = session::Trap::DirectoryCapture;
  const std::string p = files_path(st);
  screen::run_command(st.con, "DIR " + p + "*.* > " + p + kListingFile);
  const std::string host = platform::resolve(p + kListingFile);
  std::vector<std::string> collected;
  {
    platform::LineReader reader(host, true);
    std::string line;
    while (reader.next(line))
      if (!skipped_listing_line(line)) collected.push_back(line);
  }
  for (std::string& line : collected) line = without_leading_line_ends(line);

  st.trap = session::Trap::Ignore;
  for (std::string& line : collected) line = name_of_listing_line(line);
  // Must come before the move into st.work, which takes the strings out of `collected`.
  rewrite_listing(host, collected);
  st.work.clear();
  st.work.lines() = std::move(collected);
  return session::Step::MergeRead;
}

// Appends without clearing, so names still in st.work from the capture would be there twice.
void read_names_back(session::State& st) {
  const std::string host = platform::resolve(files_path(st) + kListingFile);
  for (std::string& line : platform::read_lines(host, SIZE_MAX, true))
    st.work.lines().push_back(std::move(line));
}

void delete_listing_file(session::State& st) {
  screen::run_command(st.con, "DEL " + files_path(st) + kListingFile);
}

}  // namespace fileops
