#pragma once
// The rules by which a merge cleans and orders a descriptions list. Each
// gives exactly the result of the pass-by-pass rules it stands for, in
// O(n log n): one sort of the lines each.

#include <string>
#include <vector>

#include "config/trap_lines.h"
#include "descriptions/tags.h"

namespace fileops {

// Lines that begin with these are the manager's own files, never listed.
extern const std::vector<std::string> kOwnFiles;

// Phase 1: removes lines that begin with a trap line in use, empty lines, lines
// that begin with the area's list file name or with one of the manager's own
// files. An empty trap line or list file name removes nothing.
void remove_unlisted(std::vector<std::string>& lines, const config::TrapLines& traps,
                     const std::string& list_file_name);

// Phase 2: a line goes when another line that is no comment line begins with
// it; of identical lines the last stays. (The rule restarts from the first
// line after each removal; the lines that survive are those that are no
// strict prefix of another entry and the last of their text, comment lines
// always.)
void remove_described(std::vector<std::string>& lines, const descriptions::TagList& tags);

// Phase 3: drops empty and space-led lines from the end.
void drop_trailing_continuations(std::vector<std::string>& lines);

void clean(std::vector<std::string>& lines, const config::TrapLines& traps,
           const std::string& list_file_name, const descriptions::TagList& tags);

// The sort key: the first p + 3 characters, p being the position of the first
// "." (0 when there is none).
std::string_view name_key(const std::string& line);

// Stable sort by key, then by whole line.
void sort_by_name(std::vector<std::string>& lines);
// Stable sort by whole line.
void sort_whole_lines(std::vector<std::string>& lines);

// A line that begins with a tag whose slot is in use (the directory merge);
// with every_slot, the "*** NOT USED ***" marker counts too (the single-entry merge).
bool holds_comment_line(const std::vector<std::string>& lines, const descriptions::TagList& tags,
                        bool every_slot);

}  // namespace fileops
