// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the setup program edits: QORMGR.DAT as its records (so every byte the
// manager does not read stays as it was, and an unchanged configuration is
// saved byte for byte), and the tags and trap files.

#include <array>
#include <string>
#include <vector>

#include "config/board_settings.h"
#include "config/configuration_records.h"
#include "platform/record_file.h"
#include "setup/fields.h"

namespace setup {

struct SetupData {
  config::ConfigurationRecords records;
  std::array<std::string, 10> tags;
  int tag_spacing = 1;
  int name_padding = 0;
  std::array<std::string, 10> traps;
  config::BoardSettings board;  // the board settings file
  bool is_new = false;

  platform::Record& record(config::DatRecord r) { return records.record(r); }
};

// Loads the board in `directory` (a missing or empty QORMGR.DAT gives the defaults).
SetupData load_setup(const std::string& directory);
// Writes QORMGR.DAT (setup done, banner copy), QORMGR.TAG and QORMGR.TRP, each
// safely; and the board settings file, unless there is none and every setting
// is at its default.
void save_setup(const std::string& directory, const SetupData& data);

// The base path as the manager reads it.
std::string base_path(const SetupData& data);

// The first area that the manager would take for a blank record although it
// holds settings (its files directory is empty): 0 when there is none.
int area_without_directory(const SetupData& data);

// Areas whose list directory is left empty take their files directory as it.
void fill_empty_list_directories(SetupData& data);

// Two areas whose list directory and list file name name one descriptions
// file (after the base path, the drive map and case), and its DOS path.
struct SharedDescriptionsFile {
  int first = 0, second = 0;  // 0 when no two areas share one
  std::string path;
};
SharedDescriptionsFile shared_descriptions_file(const SetupData& data);

platform::Record new_area_record();
platform::Record unassigned_area_record();

}  // namespace setup
