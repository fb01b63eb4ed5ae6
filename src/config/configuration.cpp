// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "version.h"

namespace config {

std::string text_before_double_space(std::string_view f) {
  return std::string(f.substr(0, f.find("  ")));
}

std::string area_name_field(std::string_view f) {
  auto pair = f.find("  ");
  return std::string(pair == std::string_view::npos ? f : f.substr(0, pair + 1));
}

std::string with_backslashes(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string directory_field(std::string_view f) {
  auto last = f.find_last_of("\\/");
  return last == std::string_view::npos ? std::string()
                                        : with_backslashes(std::string(f.substr(0, last + 1)));
}

bool allowed_in_list_file_name(unsigned char c) {
  if (c >= 33 && c <= 58) return c != 34 && c != 42 && c != 43 && c != 44;
  if (c >= 65 && c <= 96) return c != 91 && c != 93;
  return c == 123 || c == 125 || c == 126;
}

std::string list_file_name_field(std::string_view f) {
  std::size_t n = 0;
  while (n < f.size() && allowed_in_list_file_name(static_cast<unsigned char>(f[n]))) ++n;
  return std::string(f.substr(0, n));
}

StartupArea startup_area_of(int mode) {
  return mode == 1 ? StartupArea::LastActive : StartupArea::Uploads;
}

int startup_area_mode(StartupArea area) {
  return area == StartupArea::LastActive ? 1 : 2;
}

Area area_from_record(const platform::Record& r) {
  Area a;
  a.files_directory = directory_field(field_bytes(r, dat::kFilesDirectory));
  a.list_directory = directory_field(field_bytes(r, dat::kListDirectory));
  a.list_file_name = list_file_name_field(field_bytes(r, dat::kListFileName));
  a.name = area_name_field(field_bytes(r, dat::kAreaName));
  a.in_all_files_list = byte_at(r, dat::kAllFilesFlag) == 'Y';
  a.placement = placement_of(byte_at(r, dat::kPlacement));
  return a;
}

namespace {

platform::Record unassigned_record() {
  platform::Record r;
  r.fill(' ');
  put_text(r, dat::kWholeArea, kUnassigned);
  return r;
}

Area unassigned_area() {
  Area a;
  a.files_directory = std::string(kUnassigned);
  a.name = std::string(kUnassigned);
  return a;
}

void save_area_number(const std::string& host_path, const DatField& field, int area) {
  constexpr int kRecord = static_cast<int>(DatRecord::WorkingSettings);
  platform::RecordFile file(host_path);
  platform::Record r = file.read(kRecord);
  put_integer(r, field, area);
  file.write(kRecord, r);
  file.close();
}

}  // namespace

LoadResult load_configuration(const std::string& host_path, LoadMode mode) {
  LoadResult result;
  if (mode == LoadMode::ReadOnly && !platform::file_exists(host_path)) {
    result.setup_needed = true;
    return result;
  }
  platform::RecordFile file(host_path);
  platform::Record r1 = file.read(static_cast<int>(DatRecord::ProgramSettings));
  char flag = byte_at(r1, dat::kSetupDone);
  if (flag == ' ' || flag == 'N' || field_bytes(r1, dat::kBannerCopy) != qor::kBannerLine) {
    result.setup_needed = true;
    return result;
  }
  Configuration& c = result.configuration;
  c.setup_done = true;
  c.area_order = area_order_of(byte_at(r1, dat::kAreaOrder));
  c.comment_display = byte_at(r1, dat::kCommentDisplay);
  c.aligned_descriptions = byte_at(r1, dat::kAlignedDescriptions);
  std::string list = std::string(field_bytes(r1, dat::kAllFilesList));
  while (!list.empty() && list.back() == ' ') list.pop_back();
  c.all_files_list = list;
  c.shell_command = std::string(field_bytes(r1, dat::kShellCommand));

  platform::Record r2 = file.read(static_cast<int>(DatRecord::Operator));
  c.board_name = text_before_double_space(field_bytes(r2, dat::kBoardName));
  c.sysop_name = text_before_double_space(field_bytes(r2, dat::kSysopName));

  platform::Record r3 = file.read(static_cast<int>(DatRecord::WorkingSettings));
  c.menu_file_name = std::string(field_bytes(r3, dat::kMenuFileName));
  c.last_active_area = integer_at(r3, dat::kLastActiveArea);
  c.uploads_area = integer_at(r3, dat::kUploadsArea);
  c.text_colour = integer_at(r3, dat::kTextColour);
  c.background_colour = integer_at(r3, dat::kBackgroundColour);
  c.highlight_colour = integer_at(r3, dat::kHighlightColour);
  c.emphasis_colour = integer_at(r3, dat::kEmphasisColour);
  c.startup_area = startup_area_of(integer_at(r3, dat::kStartupAreaMode));
  // A "/" written by another program is a DOS separator here: in a command
  // line the interpreter would take it for a switch.
  c.base_path = with_backslashes(text_before_double_space(field_bytes(r3, dat::kBasePath)));
  // The area list has 300 places; a larger count uses the first 300 records.
  c.area_record_count = std::clamp(integer_at(r3, dat::kAreaRecordCount), 0, kMaxAreas);

  int records_in_file = file.record_count();
  for (int k = 1; k <= c.area_record_count; ++k) {
    int number = static_cast<int>(DatRecord::Area) - 1 + k;
    if (number > records_in_file) {
      // A record past the end of the file describes no area.
      result.areas[k] = unassigned_area();
      continue;
    }
    platform::Record r = file.read(number);
    char first = byte_at(r, dat::kFilesDirectory);
    if (first == '*') {
      result.areas[k] = unassigned_area();
    } else if (first == ' ') {
      result.areas[k] = unassigned_area();
      if (mode == LoadMode::Manager) file.write(number, unassigned_record());
    } else {
      result.areas[k] = area_from_record(r);
    }
  }
  file.close();
  compact_and_order(result.areas, c.area_record_count, c.area_order);
  return result;
}

void save_last_active_area(const std::string& host_path, int area) {
  save_area_number(host_path, dat::kLastActiveArea, area);
}
void save_uploads_area(const std::string& host_path, int area) {
  save_area_number(host_path, dat::kUploadsArea, area);
}

std::string configuration_path() {
  return platform::resolve(kConfigurationFile);
}

}  // namespace config
