// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file areas, numbered 1 to the area count after compaction and ordering.
// Place 0 is never filled from the configuration.

#include <string>
#include <vector>

namespace config {

// Where a merge puts the area's new files, as the letter of its record says:
// 'A' sorts the list by name, 'E' appends them, 'B' lets the sysop place a
// moved entry by hand; any other letter puts them first.
enum class Placement { Alphabetical, AtEnd, ByHand, First };

Placement placement_of(char letter);

struct Area {
  std::string files_directory;
  std::string list_directory;
  std::string list_file_name;
  std::string name;
  bool in_all_files_list = false;  // all-files flag "Y"
  Placement placement = Placement::First;
};

class AreaList {
 public:
  AreaList() : places_(301) {}

  int count() const { return count_; }
  void set_count(int n) { count_ = n; }
  Area& operator[](int number) { return places_.at(static_cast<std::size_t>(number)); }
  const Area& operator[](int number) const { return places_.at(static_cast<std::size_t>(number)); }
  bool valid(int number) const { return number >= 1 && number <= count_; }

 private:
  std::vector<Area> places_;
  int count_ = 0;
};

// The full-path rule: a directory whose second character is not a colon gets
// the base path in front; one with a drive is used unchanged.
std::string full_path(const std::string& directory, const std::string& base_path);

// Full DOS paths of an area's files directory (ends with a backslash) and of
// its descriptions file.
std::string files_directory_path(const Area& area, const std::string& base_path);
std::string descriptions_file_path(const Area& area, const std::string& base_path);

// The area order flag: "Y" leaves unassigned areas out and sorts the rest by
// name, "N" keeps every area in record order, any other byte keeps every area
// and sorts them by name.
enum class AreaOrder { AssignedByName, RecordOrder, EveryAreaByName };
AreaOrder area_order_of(char flag);
char area_order_flag(AreaOrder order);  // "S" stands for every other byte

// The area list in the configured order; names sort byte by byte, equal
// names keeping their order.
void compact_and_order(AreaList& areas, int record_count, AreaOrder order);

}  // namespace config
