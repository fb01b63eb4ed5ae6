// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration_writer.h"

#include <algorithm>

#include "version.h"

namespace config {

void put_text(platform::Record& record, int first_byte, int width, const std::string& text) {
  for (int i = 0; i < width; ++i) {
    std::size_t at = static_cast<std::size_t>(first_byte - 1 + i);
    record[at] = i < static_cast<int>(text.size())
                     ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                     : ' ';
  }
}

platform::Record program_settings_record(const Configuration& c) {
  platform::Record r;
  r.fill(' ');
  r[0] = static_cast<std::uint8_t>(c.setup_done);
  r[1] = static_cast<std::uint8_t>(c.area_order);
  r[2] = static_cast<std::uint8_t>(c.comment_display);
  r[3] = static_cast<std::uint8_t>(c.aligned_descriptions);
  put_text(r, 5, 80, std::string(qor::kBannerLine));
  put_text(r, 85, 28, c.all_files_list);
  put_text(r, 113, 15, c.shell_command);
  return r;
}

platform::Record operator_record(const Configuration& c) {
  platform::Record r;
  r.fill(' ');
  put_text(r, 1, 80, c.board_name);
  put_text(r, 81, 47, c.sysop_name);
  return r;
}

platform::Record working_settings_record(const Configuration& c, platform::Record r) {
  put_text(r, 9, 12, c.menu_file_name);
  put_integer(r, 25, c.last_active_area);
  put_integer(r, 29, c.uploads_area);
  put_integer(r, 33, c.text_colour);
  put_integer(r, 37, c.background_colour);
  put_integer(r, 41, c.highlight_colour);
  put_integer(r, 45, c.emphasis_colour);
  put_integer(r, 53, c.startup_area_mode);
  put_text(r, 57, 35, c.base_path);
  put_integer(r, 92, c.area_record_count);
  return r;
}

platform::Record area_record(const AreaRecord& a) {
  platform::Record r;
  r.fill(' ');
  if (a.unassigned) {
    put_text(r, 1, 128, std::string(kUnassigned));
    return r;
  }
  put_text(r, 1, 35, a.files_directory);
  put_text(r, 36, 35, a.list_directory);
  put_text(r, 71, 12, a.list_file_name);
  put_text(r, 83, 44, a.name);
  r[126] = static_cast<std::uint8_t>(a.all_files);
  r[127] = static_cast<std::uint8_t>(a.placement);
  return r;
}

void write_configuration(const std::string& host_path, Configuration c,
                         const std::vector<AreaRecord>& areas) {
  c.area_record_count = static_cast<int>(std::min<std::size_t>(areas.size(), kMaxAreas));
  platform::RecordFile file(host_path);
  file.write(1, program_settings_record(c));
  file.write(2, operator_record(c));
  platform::Record blank;
  blank.fill(' ');
  file.write(3, working_settings_record(c, blank));
  for (int k = 1; k <= c.area_record_count; ++k)
    file.write(3 + k, area_record(areas[static_cast<std::size_t>(k - 1)]));
  file.close();
}

}  // namespace config
