// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/area_list.h"

#include <algorithm>

namespace config {

// Translates one-letter settings to enum values, builds an area's DOS paths and packs and sorts
// the area records. Letters without a case of their own fall to a default instead of failing.
// Paths are joined as they stand, with no separator added, and compact_and_order works in place on
// records numbered from 1.
Placement placement_of(char letter) {
  switch (letter) {
    case 'A':
      return Placement::Alphabetical;
    case 'E':
      return Placement::AtEnd;
    case 'B':
      return Placement::ByHand;
    default:
      return Placement::First;
  }
}

std::string full_path(const std::string& directory, const std::string& base_path) {
  // A directory with a drive stands alone; "FILES\" under the base "C:\QOR\" becomes
  // "C:\QOR\FILES\".
  if (directory.size() >= 2 && directory[1] == ':') return directory;
  return base_path + directory;
}

std::string files_directory_path(const Area& area, const std::string& base_path) {
  return full_path(area.files_directory, base_path);
}

std::string descriptions_file_path(const Area& area, const std::string& base_path) {
  return full_path(area.list_directory, base_path) + area.list_file_name;
}

// An unknown flag is read as EveryAreaByName, so area_order_flag gives it back as 'S'.
AreaOrder area_order_of(char flag) {
  if (flag == 'Y') return AreaOrder::AssignedByName;
  if (flag == 'N') return AreaOrder::RecordOrder;
  return AreaOrder::EveryAreaByName;
}

char area_order_flag(AreaOrder order) {
  switch (order) {
    case AreaOrder::AssignedByName:
      return 'Y';
    case AreaOrder::RecordOrder:
      return 'N';
    case AreaOrder::EveryAreaByName:
      break;
  }
  return 'S';
}

void compact_and_order(AreaList& areas, int record_count, AreaOrder order) {
  int kept = 0;
  for (int place = 1; place <= record_count; ++place) {
    if (order == AreaOrder::AssignedByName && !areas[place].files_directory.empty() &&
        areas[place].files_directory[0] == '*')
      continue;
    ++kept;
    // `kept` never passes `place`, so no unread record is overwritten. If record 2 of 4 is
    // dropped, 3 moves to 2 and 4 to 3, and place 4 is cleared below.
    if (kept != place) areas[kept] = areas[place];
  }
  for (int place = kept + 1; place <= record_count; ++place) areas[place] = Area{};
  areas.set_count(kept);
  if (order == AreaOrder::RecordOrder || kept < 2) return;
  // Sorted in a separate vector that counts from 0, hence the shift by one on the way back; areas
  // of equal name keep their record order.
  std::vector<Area> sorted;
  sorted.reserve(static_cast<std::size_t>(kept));
  for (int place = 1; place <= kept; ++place) sorted.push_back(std::move(areas[place]));
  // std::string compares through char_traits<char>, which orders bytes as unsigned.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Area& a, const Area& b) { return a.name < b.name; });
  for (int place = 1; place <= kept; ++place)
    areas[place] = std::move(sorted[static_cast<std::size_t>(place - 1)]);
}

}  // namespace config
