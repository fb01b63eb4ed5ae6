// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "config/area_list.h"
#include "config/configuration.h"
#include "config/configuration_writer.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/text_file.h"
#include "version.h"

namespace setup {

namespace {

using config::kNotUsed;

platform::Record blank_record() {
  platform::Record r;
  r.fill(' ');
  return r;
}

}  // namespace

std::string base_path(const SetupData& data) {
  return config::text_before_double_space(config::field(data.head[2], 57, 91));
}

int area_without_directory(const SetupData& data) {
  for (std::size_t k = 0; k < data.areas.size(); ++k) {
    const platform::Record& r = data.areas[k];
    bool holds_settings =
        std::any_of(r.begin(), r.end(), [](std::uint8_t b) { return b != ' ' && b != 0; });
    if (r[0] == ' ' && holds_settings) return static_cast<int>(k + 1);
  }
  return 0;
}

namespace {

bool assigned(const platform::Record& r) {
  return r[0] != '*' && r[0] != ' ' && r[0] != 0;
}

// One key for every spelling of a descriptions file: its directory as the
// host knows it when it exists, and the name in capitals.
std::string descriptions_file_key(const std::string& dos_directory, const std::string& name) {
  const std::string upper_name = platform::upper_ascii(name);
  try {
    std::string host = platform::resolve(dos_directory);
    struct stat st;
    if (::stat(host.c_str(), &st) == 0)
      return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + upper_name;
  } catch (const platform::DosError&) {
  }
  return platform::upper_ascii(dos_directory + upper_name);
}

}  // namespace

void fill_empty_list_directories(SetupData& data) {
  for (platform::Record& r : data.areas) {
    if (!assigned(r) || !config::text_before_double_space(config::field(r, 36, 70)).empty())
      continue;
    std::string files = config::text_before_double_space(config::field(r, 1, 35));
    config::put_text(r, 36, 35, files);
  }
}

SharedDescriptionsFile shared_descriptions_file(const SetupData& data) {
  std::map<std::string, int> seen;
  const std::string base = config::with_backslashes(base_path(data));
  for (std::size_t k = 0; k < data.areas.size(); ++k) {
    const platform::Record& r = data.areas[k];
    if (!assigned(r)) continue;
    std::string dir = config::full_path(config::directory_field(config::field(r, 36, 70)), base);
    std::string name = config::list_file_name_field(config::field(r, 71, 82));
    auto [at, added] = seen.emplace(descriptions_file_key(dir, name), static_cast<int>(k + 1));
    if (!added) return {at->second, static_cast<int>(k + 1), dir + name};
  }
  return {};
}

platform::Record new_area_record() {
  platform::Record r = blank_record();
  config::put_text(r, 71, 12, "FILES.BBS");
  r[126] = 'Y';
  r[127] = 'A';
  return r;
}

platform::Record unassigned_area_record() {
  platform::Record r = blank_record();
  config::put_text(r, 1, 128, std::string(config::kUnassigned));
  return r;
}

SetupData load_setup(const std::string& directory) {
  SetupData data;
  std::string bytes = platform::read_whole_file(platform::host_path_in(directory, "QORMGR.DAT"));
  data.is_new = bytes.empty();
  if (!data.is_new) {
    auto record_at = [&](std::size_t n) {  // a record past the end reads as zero bytes
      platform::Record r{};
      std::size_t from = (n - 1) * platform::kRecordSize;
      for (std::size_t i = 0; i < r.size() && from + i < bytes.size(); ++i)
        r[i] = static_cast<std::uint8_t>(bytes[from + i]);
      return r;
    };
    for (int n = 1; n <= 3; ++n) data.record(n) = record_at(static_cast<std::size_t>(n));
    std::size_t whole_records = bytes.size() / platform::kRecordSize;
    int stored = whole_records > 3 ? static_cast<int>(whole_records - 3) : 0;
    int count =
        std::clamp(config::integer_at(data.record(3), 92), 0, std::min(stored, config::kMaxAreas));
    for (int k = 1; k <= count; ++k)
      data.areas.push_back(record_at(static_cast<std::size_t>(3 + k)));
    std::size_t used = (3 + static_cast<std::size_t>(count)) * platform::kRecordSize;
    if (bytes.size() > used) data.tail = bytes.substr(used);
  }
  if (data.is_new) {
    data.record(1) = blank_record();
    data.record(2) = blank_record();
    data.record(3) = blank_record();
    platform::Record& r1 = data.record(1);
    r1[1] = 'Y', r1[2] = 'F', r1[3] = 'Y';
    config::put_text(r1, 85, 28, "ALLFILES.TXT");
    config::put_text(r1, 113, 15, "COMMAND");
    platform::Record& r3 = data.record(3);
    config::put_text(r3, 9, 12, "FILES.BBS");
    config::put_integer(r3, 25, 0);
    config::put_integer(r3, 29, 0);
    config::put_integer(r3, 33, 10);
    config::put_integer(r3, 37, 0);
    config::put_integer(r3, 41, 14);
    config::put_integer(r3, 45, 15);
    config::put_integer(r3, 53, 1);
    config::put_text(r3, 57, 35, "");
  }

  std::string tag_file = platform::host_path_in(directory, "QORMGR.TAG");
  if (platform::file_exists(tag_file)) {
    descriptions::TagList tags = descriptions::load_tags(tag_file);
    data.tags = tags.slots;
    data.tag_spacing = tags.spacing;
    data.name_padding = tags.padding;
  } else {
    data.tags.fill(std::string(kNotUsed));
    data.tag_spacing = 1;
  }
  std::string trap_file = platform::host_path_in(directory, "QORMGR.TRP");
  if (platform::file_exists(trap_file))
    data.traps = config::read_trap_lines(trap_file);
  else
    data.traps.fill(std::string(kNotUsed));
  data.board = config::load_board_settings(
      platform::host_path_in(directory, std::string(config::kBoardSettingsFile)));
  return data;
}

void save_setup(const std::string& directory, const SetupData& data) {
  std::array<platform::Record, 3> head = data.head;
  head[0][0] = 'Y';
  config::put_text(head[0], 5, 80, std::string(qor::kBannerLine));
  config::put_integer(head[2], 92, static_cast<int>(data.areas.size()));
  {
    platform::SafeFileWriter dat(platform::host_path_in(directory, "QORMGR.DAT"));
    auto write_record = [&](const platform::Record& r) {
      dat.write(std::string(reinterpret_cast<const char*>(r.data()), r.size()));
    };
    for (const platform::Record& r : head) write_record(r);
    for (const platform::Record& r : data.areas) write_record(r);
    dat.write(data.tail);
    dat.commit();
  }
  {
    platform::SafeFileWriter tags(platform::host_path_in(directory, "QORMGR.TAG"));
    for (const std::string& t : data.tags) tags.write_line(t.empty() ? std::string(kNotUsed) : t);
    tags.write_line(std::to_string(data.tag_spacing));
    tags.write_line(std::to_string(data.name_padding));
    tags.commit();
  }
  {
    platform::SafeFileWriter traps(platform::host_path_in(directory, "QORMGR.TRP"));
    for (const std::string& t : data.traps) traps.write_line(t.empty() ? std::string(kNotUsed) : t);
    traps.commit();
  }
  std::string board_file =
      platform::host_path_in(directory, std::string(config::kBoardSettingsFile));
  if (platform::file_exists(board_file) ||
      data.board.diz_descriptions != config::BoardSettings{}.diz_descriptions ||
      data.board.diz_layout != config::BoardSettings{}.diz_layout ||
      data.board.give_dos_names != config::BoardSettings{}.give_dos_names ||
      data.board.new_files_days != config::BoardSettings{}.new_files_days)
    config::save_board_settings(board_file, data.board);
}

}  // namespace setup
