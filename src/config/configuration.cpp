// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "version.h"

namespace config {

// Turns the fixed-width fields of QORMGR.DAT records into the settings and area list the program
// works with, and writes single area numbers back. The small text functions each cut a raw,
// space-filled field by a rule of its own. load_configuration first checks that setup was done,
// then reads records 1 to 3 into the Configuration, and only then the area records, because their
// count comes from record 3. The two save functions change one number in record 3 and need no
// loaded configuration.
std::string text_before_double_space(std::string_view f) {
  return std::string(f.substr(0, f.find("  ")));
}

// Keeps the first space of the pair that ends the name: "Games" followed by fill has its pair at
// 5, so six characters, "Games ", come back. A field with no double space is returned whole.
std::string area_name_field(std::string_view f) {
  auto pair = f.find("  ");
  return std::string(pair == std::string_view::npos ? f : f.substr(0, pair + 1));
}

std::string with_backslashes(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Whatever follows the last separator is dropped, the fill included: "C:/FILES/NEW" gives
// "C:\FILES\". A field with no separator gives an empty string.
std::string directory_field(std::string_view f) {
  auto last = f.find_last_of("\\/");
  return last == std::string_view::npos ? std::string()
                                        : with_backslashes(std::string(f.substr(0, last + 1)));
}

// The ranges leave out the space, ";" to "@", "|", the lower-case letters and every byte above
// 126. The unsigned type matters, as a signed char would make the high bytes negative.
bool allowed_in_list_file_name(unsigned char c) {
  if (c >= 33 && c <= 58) return c != 34 && c != 42 && c != 43 && c != 44;
  if (c >= 65 && c <= 96) return c != 91 && c != 93;
  return c == 123 || c == 125 || c == 126;
}

// Stops at the first refused character, so the fill spaces end the name; a field that starts with
// one gives an empty name.
std::string list_file_name_field(std::string_view f) {
  std::size_t n = 0;
  while (n < f.size() && allowed_in_list_file_name(static_cast<unsigned char>(f[n]))) ++n;
  return std::string(f.substr(0, n));
}

namespace {

StartupArea startup_area_of(int mode) {
  return mode == 1 ? StartupArea::LastActive : StartupArea::Uploads;
}

}  // namespace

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

// Byte 1 becomes "*", so a later load takes the record as unassigned and does not write it again.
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

// The whole record is read, changed in one field and written back, so its other bytes stay as they
// were.
void save_area_number(const std::string& host_path, const DatField& field, int area) {
  constexpr int kRecord = static_cast<int>(DatRecord::WorkingSettings);
  platform::RecordFile file(host_path);
  platform::Record r = file.read(kRecord);
  put_integer(r, field, area);
  file.write(kRecord, r);
  file.close();
}

// A record never written by the setup program, or one written by another
// version of it, leaves the setup to be done.
bool setup_done(const platform::Record& program) {
  char flag = byte_at(program, dat::kSetupDone);
  // A zero byte passes the flag tests, so the banner comparison has to reject a record that was
  // never filled in. It covers the full width of the field, fill included.
  return flag != ' ' && flag != 'N' && field_bytes(program, dat::kBannerCopy) == qor::kBannerLine;
}

void read_program_settings(const platform::Record& record, Configuration& c) {
  c.area_order = area_order_of(byte_at(record, dat::kAreaOrder));
  c.comment_display = byte_at(record, dat::kCommentDisplay);
  c.aligned_descriptions = byte_at(record, dat::kAlignedDescriptions);
  std::string list = std::string(field_bytes(record, dat::kAllFilesList));
  while (!list.empty() && list.back() == ' ') list.pop_back();
  c.all_files_list = list;
  c.shell_command = std::string(field_bytes(record, dat::kShellCommand));
}

void read_operator(const platform::Record& record, Configuration& c) {
  c.board_name = text_before_double_space(field_bytes(record, dat::kBoardName));
  c.sysop_name = text_before_double_space(field_bytes(record, dat::kSysopName));
}

void read_working_settings(const platform::Record& record, Configuration& c) {
  c.menu_file_name = std::string(field_bytes(record, dat::kMenuFileName));
  c.last_active_area = integer_at(record, dat::kLastActiveArea);
  c.uploads_area = integer_at(record, dat::kUploadsArea);
  c.text_colour = integer_at(record, dat::kTextColour);
  c.background_colour = integer_at(record, dat::kBackgroundColour);
  c.highlight_colour = integer_at(record, dat::kHighlightColour);
  c.emphasis_colour = integer_at(record, dat::kEmphasisColour);
  c.startup_area = startup_area_of(integer_at(record, dat::kStartupAreaMode));
  // A "/" written by another program is a DOS separator here: in a command
  // line the interpreter would take it for a switch.
  c.base_path = with_backslashes(text_before_double_space(field_bytes(record, dat::kBasePath)));
  // The area list has 300 places; a larger count uses the first 300 records.
  c.area_record_count = std::clamp(integer_at(record, dat::kAreaRecordCount), 0, kMaxAreas);
}

// Areas 1 to record_count, in record order. The manager rewrites a blank
// record as an unassigned one.
void read_areas(platform::RecordFile& file, LoadMode mode, int record_count, AreaList& areas) {
  int records_in_file = file.record_count();
  for (int k = 1; k <= record_count; ++k) {
    // Area k lies in record k + 3: area 1 in record 4, area 300 in record 303.
    int number = static_cast<int>(DatRecord::Area) - 1 + k;
    if (number > records_in_file) {
      // A record past the end of the file describes no area.
      areas[k] = unassigned_area();
      continue;
    }
    platform::Record r = file.read(number);
    char first = byte_at(r, dat::kFilesDirectory);
    if (first == '*') {
      areas[k] = unassigned_area();
    } else if (first == ' ') {
      areas[k] = unassigned_area();
      // The list already holds the unassigned area, so both modes load the same; only the file
      // differs afterwards.
      if (mode == LoadMode::Manager) file.write(number, unassigned_record());
    } else {
      areas[k] = area_from_record(r);
    }
  }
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
  // This must come before any field is read, so that a result needing setup carries only default
  // settings.
  if (!setup_done(r1)) {
    result.setup_needed = true;
    return result;
  }
  Configuration& c = result.configuration;
  c.setup_done = true;
  read_program_settings(r1, c);
  read_operator(file.read(static_cast<int>(DatRecord::Operator)), c);
  read_working_settings(file.read(static_cast<int>(DatRecord::WorkingSettings)), c);
  read_areas(file, mode, c.area_record_count, result.areas);
  file.close();
  // Works on the list in memory after the file is closed, so the area records keep their stored
  // order.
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
