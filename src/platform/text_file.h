// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as the manager reads and writes them: a line ends at a carriage
// return, line feeds right after it are skipped however many there are, any
// other line feed is an ordinary character, and Ctrl-Z ends the file. Lines are
// written followed by CR LF. A file made on Linux (line feeds, not one carriage
// return) can be read and written with its own line ends instead.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace platform {

// CrLf: the rules above. Lf: a line ends at a line feed, and is written
// followed by a line feed alone.
enum class LineEnds { CrLf, Lf };

class LineReader {
 public:
  // Opens host_path for reading; throws DosError when it cannot be opened.
  // With no_follow a symbolic link is not followed (and fails to open). With
  // max_bytes, only the file's first max_bytes are read, as if it ended
  // there; without, a file past whole_file_limit() is refused (code 7).
  explicit LineReader(const std::string& host_path, bool no_follow = false,
                      std::size_t max_bytes = SIZE_MAX);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Looks at the whole file before the first line is read: a file that holds
  // a line feed and not one carriage return (before any Ctrl-Z) is read as a
  // file of LF line ends from then on. In any other file, lone LFs at the
  // very end are taken as the last line's end rather than as characters of
  // it, so that the line can be written with CR LF like every other.
  // Returns the line ends it found.
  LineEnds take_line_ends_of_file();

  // Reads the next line without its line end; false at the end of the file.
  bool next(std::string& line);
  bool at_end();
  // True once a line feed that was not right after a carriage return was read.
  bool saw_bare_line_feed() const { return bare_lf_; }
  // True once any carriage return was read.
  bool saw_carriage_return() const { return saw_cr_; }
  // True when the file goes on past the max_bytes read of it.
  bool cut() const { return cut_; }

 private:
  int peek();
  int get();
  bool next_lf_line(std::string& line);
  bool fill();
  // The end of the run of ordinary characters from pos_: the next LF, Ctrl-Z
  // or (with cr_ends) CR, or the end of the buffer.
  const char* run_end(bool cr_ends);

  int fd_ = -1;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, len_ = 0;
  off_t buffer_start_ = 0;  // where in the file the buffer's bytes begin
  bool eof_ = false;
  bool bare_lf_ = false;
  bool saw_cr_ = false;
  LineEnds ends_ = LineEnds::CrLf;
  bool ends_known_ = false;
  std::size_t max_bytes_;
  bool cut_ = false;
};

// The line ends take_line_ends_of_file finds in a file of these bytes.
LineEnds line_ends_of(std::string_view bytes);
// The lines a LineReader gives of a file of these bytes once it has taken the
// file's line ends, appended to `lines` as views into the bytes: every line is
// a run of the file's own bytes.
void split_lines(std::string_view bytes, LineEnds ends, std::vector<std::string_view>& lines);

// Reads at most max_lines lines.
std::vector<std::string> read_lines(const std::string& host_path, std::size_t max_lines = SIZE_MAX,
                                    bool no_follow = false);
// At most max_lines lines of the file's first max_bytes; `cut` tells whether
// the file goes on past those bytes.
std::vector<std::string> read_lines_of_start(const std::string& host_path, std::size_t max_lines,
                                             std::size_t max_bytes, bool& cut);

// Creates host_path with zero length when it does not exist; an existing file is left alone.
void create_if_missing(const std::string& host_path);

bool file_exists(const std::string& host_path);
// Whether a file is at host_path: false only when nothing is there (ENOENT,
// ENOTDIR); any other failure to look (a loop of links, no permission to
// search, an I/O error) is thrown as DosError, as it is no proof of absence.
bool file_is_there(const std::string& host_path);
// Throws DosError when the directory is there but cannot be listed; a
// directory that is not there is left to the caller's own handling.
void require_listable_directory(const std::string& host_dir);

// Replaces a file safely: the new contents go to a temporary file in the same
// directory, which is renamed over the old file only when it is complete. The
// old file's permissions are kept; a symbolic link is written through to its
// target. A file without write-permission bits is read-only (code 75).
class SafeFileWriter {
 public:
  // Temporary files that killed writes of the file left go first, unless the
  // caller has just removed them (a scan of a folder of many files costs).
  enum class Leftovers { Remove, AlreadyRemoved };
  explicit SafeFileWriter(const std::string& host_path, Leftovers leftovers = Leftovers::Remove);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  void write(std::string_view bytes);
  // Writes over the start of what was written, for a head whose room was
  // kept before the rest was known.
  void overwrite_start(std::string_view bytes);
  // The line and CR LF, or LF alone for a file of LF line ends.
  void write_line(std::string_view line, LineEnds ends = LineEnds::CrLf);
  // The old file must still be this one when the new one takes its place:
  // commit then throws FileChanged instead, and the old file stays.
  void expect(const FileIdentity& old_file) { expected_ = old_file; }
  void commit();
  // The file as commit left it.
  const FileIdentity& written() const { return written_; }

 private:
  void flush();
  // Counts bytes written, and hands what is written to the disk a few MiB at
  // a time, so that commit's sync has little left to wait for.
  void wrote(std::size_t bytes);

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  std::string pending_;
  off_t written_bytes_ = 0, sent_to_disk_ = 0;
  bool committed_ = false;
  int end_signal_slot_ = -1;  // where an ending signal finds the temporary file
  FileIdentity expected_;
  FileIdentity written_;
};

void write_lines(const std::string& host_path, const std::vector<std::string>& lines);

}  // namespace platform
