#pragma once
// Reading and writing a descriptions file (FILES.BBS).

#include <string>

#include "descriptions/line_list.h"

namespace descriptions {

struct ReadReport {
  int kept_lines = 0;                // lines after the first 500, kept as they are
  bool no_carriage_returns = false;  // line feeds but not one carriage return
};

// Creates the file empty when missing, then reads it: the first 500 lines
// into the list, the rest aside. When the file's last line is empty or a
// single space, it is dropped.
ReadReport read_descriptions(const std::string& host_path, LineList& list);

// Replaces the file with the list and the kept lines, each followed by CR LF.
void write_descriptions(const std::string& host_path, const LineList& list);

}  // namespace descriptions
