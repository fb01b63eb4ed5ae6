// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/banner.h"

namespace config {

std::string_view field(const platform::Record& record, int first_byte, int last_byte) {
  return std::string_view(reinterpret_cast<const char*>(record.data()) + first_byte - 1,
                          static_cast<std::size_t>(last_byte - first_byte + 1));
}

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

int integer_at(const platform::Record& record, int first_byte) {
  const std::uint8_t* p = record.data() + first_byte - 1;
  std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    (static_cast<std::uint32_t>(p[2]) << 16) |
                    (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<int>(v);
}

void put_integer(platform::Record& record, int first_byte, int value) {
  std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    record[static_cast<std::size_t>(first_byte - 1 + i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

namespace {

platform::Record unassigned_record() {
  platform::Record r;
  r.fill(' ');
  std::copy(kUnassigned.begin(), kUnassigned.end(), r.begin());
  return r;
}

Area area_from_record(const platform::Record& r) {
  Area a;
  a.files_directory = directory_field(field(r, 1, 35));
  a.list_directory = directory_field(field(r, 36, 70));
  a.list_file_name = list_file_name_field(field(r, 71, 82));
  a.name = area_name_field(field(r, 83, 126));
  a.all_files = static_cast<char>(r[126]);
  a.placement = placement_of(static_cast<char>(r[127]));
  return a;
}

Area unassigned_area() {
  Area a;
  a.files_directory = std::string(kUnassigned);
  a.name = std::string(kUnassigned);
  return a;
}

void save_area_number(const std::string& host_path, int first_byte, int area) {
  platform::RecordFile file(host_path);
  platform::Record r = file.read(3);
  put_integer(r, first_byte, area);
  file.write(3, r);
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
  platform::Record r1 = file.read(1);
  char flag = static_cast<char>(r1[0]);
  if (flag == ' ' || flag == 'N' || field(r1, 5, 84) != screen::kBannerLine) {
    result.setup_needed = true;
    return result;
  }
  Configuration& c = result.configuration;
  c.setup_done = flag;
  c.area_order = static_cast<char>(r1[1]);
  c.comment_display = static_cast<char>(r1[2]);
  c.aligned_descriptions = static_cast<char>(r1[3]);
  std::string list = std::string(field(r1, 85, 112));
  while (!list.empty() && list.back() == ' ') list.pop_back();
  c.all_files_list = list;
  c.shell_command = std::string(field(r1, 113, 127));

  platform::Record r2 = file.read(2);
  c.board_name = text_before_double_space(field(r2, 1, 80));
  c.sysop_name = text_before_double_space(field(r2, 81, 127));

  platform::Record r3 = file.read(3);
  c.menu_file_name = std::string(field(r3, 9, 20));
  c.last_active_area = integer_at(r3, 25);
  c.uploads_area = integer_at(r3, 29);
  c.text_colour = integer_at(r3, 33);
  c.background_colour = integer_at(r3, 37);
  c.highlight_colour = integer_at(r3, 41);
  c.emphasis_colour = integer_at(r3, 45);
  c.startup_area_mode = integer_at(r3, 53);
  // A "/" written by another program is a DOS separator here: in a command
  // line the interpreter would take it for a switch.
  c.base_path = with_backslashes(text_before_double_space(field(r3, 57, 91)));
  // The area list has 300 places; a larger count uses the first 300 records.
  c.area_record_count = std::clamp(integer_at(r3, 92), 0, kMaxAreas);

  int records_in_file = file.record_count();
  for (int k = 1; k <= c.area_record_count; ++k) {
    int number = 3 + k;
    if (number > records_in_file) {
      // A record past the end of the file describes no area.
      result.areas[k] = unassigned_area();
      continue;
    }
    platform::Record r = file.read(number);
    if (r[0] == '*') {
      result.areas[k] = unassigned_area();
    } else if (r[0] == ' ') {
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
  save_area_number(host_path, 25, area);
}
void save_uploads_area(const std::string& host_path, int area) {
  save_area_number(host_path, 29, area);
}

std::string configuration_path() {
  return platform::resolve(kConfigurationFile);
}

}  // namespace config
