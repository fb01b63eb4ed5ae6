// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.DAT: the manager's settings and its table of file areas, in records
// of 128 bytes. The manager reads it once at start-up and writes back only the
// last active area, the uploads area and blank area records.

#include <string>
#include <string_view>

#include "config/area_list.h"
#include "platform/record_file.h"

namespace config {

inline constexpr std::string_view kConfigurationFile = "QORMGR.DAT";
inline constexpr std::string_view kUnassigned = "* Not Assigned *";
inline constexpr int kMaxAreas = 300;

struct Configuration {
  // Record 1.
  char setup_done = ' ';
  char area_order = 'N';
  char comment_display = 'F';
  char aligned_descriptions = 'N';
  std::string all_files_list;  // without the spaces that fill the field
  std::string shell_command;   // all 15 characters as stored
  // Record 2.
  std::string board_name;
  std::string sysop_name;
  // Record 3.
  std::string menu_file_name;  // all 12 characters as stored
  int last_active_area = 0;
  int uploads_area = 0;
  int text_colour = 10;
  int background_colour = 0;
  int highlight_colour = 14;
  int emphasis_colour = 15;
  int startup_area_mode = 0;
  std::string base_path;
  int area_record_count = 0;
};

struct LoadResult {
  bool setup_needed = false;
  Configuration configuration;
  AreaList areas;
};

// Record fields, as the manager reads them.
std::string text_before_double_space(std::string_view field);
std::string area_name_field(std::string_view field);
// Every "/" of a path becomes "\".
std::string with_backslashes(std::string path);
// The text up to and including the last "\" or "/", with "/" read as "\".
std::string directory_field(std::string_view field);
std::string list_file_name_field(std::string_view field);
bool allowed_in_list_file_name(unsigned char c);
int integer_at(const platform::Record& record, int first_byte);
void put_integer(platform::Record& record, int first_byte, int value);
std::string_view field(const platform::Record& record, int first_byte, int last_byte);

enum class LoadMode {
  Manager,   // blank area records are rewritten as unassigned at once
  ReadOnly,  // nothing is written; a missing file needs setup
};

// Loads the configuration file at host_path. When setup_needed is set nothing
// else was loaded.
LoadResult load_configuration(const std::string& host_path, LoadMode mode = LoadMode::Manager);

// Only bytes 25 to 28 (last active area) or 29 to 32 (uploads area) of record 3 change.
void save_last_active_area(const std::string& host_path, int area);
void save_uploads_area(const std::string& host_path, int area);

// Host path of QORMGR.DAT in the current directory (an existing file of that
// name in another case is used).
std::string configuration_path();

}  // namespace config
