// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_data.h"

#include <sys/stat.h>

#include <algorithm>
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
namespace dat = config::dat;

}  // namespace

// Moves a board's configuration between its files and one SetupData, and holds the checks and
// repairs made on the area records before a save. load_setup fills the structure, taking standard
// values where a file is absent, and save_setup writes it back. Between the two, callers look for
// areas that hold settings without a files directory, let empty list directories take the files
// directory, and look for two areas that name one descriptions file. That last check reads the
// list directories, so it has to run after they are filled in.
std::string base_path(const SetupData& data) {
  return config::text_before_double_space(
      config::field_bytes(data.records.record(config::DatRecord::WorkingSettings), dat::kBasePath));
}

int area_without_directory(const SetupData& data) {
  for (std::size_t k = 0; k < data.records.areas.size(); ++k) {
    const platform::Record& r = data.records.areas[k];
    // Spaces and zero bytes both count as blank, so a record made up of nothing else is passed
    // over and not reported.
    bool holds_settings =
        std::any_of(r.begin(), r.end(), [](std::uint8_t b) { return b != ' ' && b != 0; });
    if (config::byte_at(r, dat::kFilesDirectory) == ' ' && holds_settings)
      return static_cast<int>(k + 1);
  }
  // Areas are counted from 1, which leaves 0 free to mean that none was found.
  return 0;
}

namespace {

// The first byte of the files directory alone decides: an asterisk, a space or a zero byte there
// means the record is not an area in use.
bool assigned(const platform::Record& r) {
  char first = config::byte_at(r, dat::kFilesDirectory);
  return first != '*' && first != ' ' && first != 0;
}

// One key for every spelling of a descriptions file: its directory as the
// host knows it when it exists, and the name in capitals.
std::string descriptions_file_key(const std::string& dos_directory, const std::string& name) {
  const std::string upper_name = platform::upper_ascii(name);
  try {
    std::string host = platform::resolve(dos_directory);
    struct stat st;
    // Device and inode number identify the directory itself, so two spellings or a symbolic link
    // that lead to the same place give the same key.
    if (::stat(host.c_str(), &st) == 0)
      return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + upper_name;
  } catch (const platform::DosError&) {
  }
  // A directory that cannot be resolved or does not exist has no inode to compare, so the DOS
  // spelling in capitals has to serve as the key.
  return platform::upper_ascii(dos_directory + upper_name);
}

}  // namespace

void fill_empty_list_directories(SetupData& data) {
  for (platform::Record& r : data.records.areas) {
    // Records not in use are left untouched, and so is a list directory that already has text.
    if (!assigned(r) ||
        !config::text_before_double_space(config::field_bytes(r, dat::kListDirectory)).empty())
      continue;
    std::string files =
        config::text_before_double_space(config::field_bytes(r, dat::kFilesDirectory));
    config::put_text(r, dat::kListDirectory, files);
  }
}

SharedDescriptionsFile shared_descriptions_file(const SetupData& data) {
  std::map<std::string, int> seen;
  const std::string base = config::with_backslashes(base_path(data));
  for (std::size_t k = 0; k < data.records.areas.size(); ++k) {
    const platform::Record& r = data.records.areas[k];
    if (!assigned(r)) continue;
    const config::Area area = config::area_from_record(r);
    std::string dir = config::full_path(area.list_directory, base);
    const std::string& name = area.list_file_name;
    // emplace leaves an existing entry alone, so the map keeps the first area's number. If areas 2
    // and 5 have the same key, the insertion for 5 fails and the result is 2, 5 and the path as
    // area 5 spells it. The search ends at this first pair.
    auto [at, added] = seen.emplace(descriptions_file_key(dir, name), static_cast<int>(k + 1));
    if (!added) return {at->second, static_cast<int>(k + 1), dir + name};
  }
  return {};
}

platform::Record new_area_record() {
  config::AreaRecord a;
  a.list_file_name = "FILES.BBS";
  a.in_all_files_list = true;
  a.placement = 'A';
  return config::area_record(a);
}

platform::Record unassigned_area_record() {
  config::AreaRecord a;
  a.unassigned = true;
  return config::area_record(a);
}

SetupData load_setup(const std::string& directory) {
  SetupData data;
  data.records = config::read_configuration_records(
      platform::host_path_in(directory, std::string(config::kConfigurationFile)), data.is_new);
  // A new board gets records built from the standard configuration, with an empty list of areas.
  if (data.is_new)
    data.records = config::configuration_records(config::standard_configuration(), {});

  std::string tag_file = platform::host_path_in(directory, std::string(descriptions::kTagFile));
  if (platform::file_exists(tag_file)) {
    descriptions::TagList tags = descriptions::load_tags(tag_file);
    data.tags = tags.slots;
    data.tag_spacing = tags.spacing;
    data.name_padding = tags.padding;
  } else {
    // Without a tag file the slots hold the marker text and not empty strings, the same form that
    // save_setup writes.
    data.tags.fill(std::string(kNotUsed));
    data.tag_spacing = 1;
  }
  std::string trap_file = platform::host_path_in(directory, std::string(config::kTrapFile));
  if (platform::file_exists(trap_file))
    data.traps = config::read_trap_lines(trap_file);
  else
    data.traps.fill(std::string(kNotUsed));
  data.board = config::load_board_settings(
      platform::host_path_in(directory, std::string(config::kBoardSettingsFile)));
  return data;
}

void save_setup(const std::string& directory, const SetupData& data) {
  // The setup-done mark goes into a copy, so the caller's records stay as they were.
  config::ConfigurationRecords records = data.records;
  config::put_byte(records.record(config::DatRecord::ProgramSettings), dat::kSetupDone, 'Y');
  // The files are written one after another, so an exception from one write keeps the later ones
  // from being reached.
  config::write_configuration(
      platform::host_path_in(directory, std::string(config::kConfigurationFile)), records);

  descriptions::TagList tags;
  // An empty slot is written as the marker for an unused one.
  for (std::size_t i = 0; i < tags.slots.size(); ++i)
    tags.slots[i] = data.tags[i].empty() ? std::string(kNotUsed) : data.tags[i];
  tags.spacing = data.tag_spacing;
  tags.padding = data.name_padding;
  descriptions::save_tags(platform::host_path_in(directory, std::string(descriptions::kTagFile)),
                          tags);

  config::TrapLines traps;
  for (std::size_t i = 0; i < traps.size(); ++i)
    traps[i] = data.traps[i].empty() ? std::string(kNotUsed) : data.traps[i];
  config::write_trap_lines(platform::host_path_in(directory, std::string(config::kTrapFile)),
                           traps);

  std::string board_file =
      platform::host_path_in(directory, std::string(config::kBoardSettingsFile));
  // An existing file is rewritten even when the settings are all at their defaults; otherwise its
  // older values would come back at the next load.
  if (platform::file_exists(board_file) || !config::at_defaults(data.board))
    config::save_board_settings(board_file, data.board);
}

}  // namespace setup
