// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What options 2 and 5 do to files and lines, apart from their questions:
// the file names a line stands for, the DEL of a deleted file, the COPY and
// DEL of a moved one. Command lines go through a runner; nothing is shown.

#include <string>

#include "config/area_list.h"
#include "descriptions/line_list.h"
#include "dos/interpreter.h"

namespace fileops {

// The file name a line stands for in a delete: its first twelve characters
// without spaces.
std::string delete_file_name(const std::string& line);

// The file name a line stands for in a move: up to the first "." of its first
// twelve characters and at most three characters after it, to a space. A name
// field holding a control byte is taken whole (it is no plain file name).
std::string move_file_name(const std::string& line);

// The line without the blanks it begins with: an entry's line as it stands
// in column one.
std::string entry_in_column_one(std::string line);

// The sysop's answers to a delete or to a move's questions.
struct EntryChoice {
  bool delete_file = false;
  bool delete_line = false;
};

// Option 2 on line n of the area's list: the DOS path of the file to delete
// when that was chosen and its name is a plain file name, else empty.
std::string file_to_delete(const config::Area& area, const std::string& base_path,
                           const std::string& line, EntryChoice choice);
// The line taken out with the lines that continue it, when that was chosen;
// the list is marked changed either way. Returns how many lines were taken out.
int remove_entry_lines(descriptions::LineList& lines, int n, EntryChoice choice);

// Whether a regular file is at the DOS path.
bool regular_file_at(const std::string& dos_path);

// The check of a move's destination files directory: an empty file of the
// moved file's name (made only when the name is a plain file name).
void make_destination_check_file(const std::string& dos_path);

// Whether two DOS directories are one host directory (after the drive map,
// the base path and case). False when either cannot be reached.
bool same_host_directory(const std::string& dos_a, const std::string& dos_b);

enum class FileMove {
  NotPlain,        // no plain file name: no command is given
  AlreadyThere,    // the destination's files are the source's: no command is given
  Moved,           // copied, and the original deleted when that was chosen
  CopyIncomplete,  // the copy did not arrive whole: nothing is deleted
};

// The file of a move: COPY from the source's files directory to the
// destination's, then DEL of the original when chosen and the destination
// holds a whole copy that is another host file. Areas that share one files
// directory give neither command. An incomplete copy leaves the destination
// as it was (the check file made for the move is taken away again).
struct FileMoveChoice {
  bool delete_original = false;       // the sysop's answer
  bool destination_had_file = false;  // a file of that name was there before the move
};
FileMove move_entry_file(const config::Area& source, const config::Area& destination,
                         const std::string& base_path, const std::string& name,
                         FileMoveChoice choice, const dos::CommandRunner& run);

}  // namespace fileops
