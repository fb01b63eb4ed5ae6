// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.DAT: the manager's settings and its table of file areas, in records
// of 128 bytes laid out as configuration_schema.h names them. The manager
// reads it once at start-up and writes back only the last active area, the
// uploads area and blank area records; the whole file is written by
// configuration_writer.h.

#include <string>
#include <string_view>

#include "config/area_list.h"
#include "config/configuration_schema.h"
#include "platform/record_file.h"

namespace config {

inline constexpr std::string_view kConfigurationFile = "QORMGR.DAT";
inline constexpr std::string_view kUnassigned = "* Not Assigned *";
inline constexpr int kMaxAreas = 300;

// The start-up area mode: 1 starts in the area that was active last, any
// other number in the uploads area.
enum class StartupArea { LastActive, Uploads };
int startup_area_mode(StartupArea area);  // 1 or 2

struct Configuration {
  // Record 1.
  bool setup_done = false;  // a space or "N" in the file: not done
  AreaOrder area_order = AreaOrder::RecordOrder;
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
  StartupArea startup_area = StartupArea::Uploads;
  std::string base_path;
  int area_record_count = 0;
};

struct LoadResult {
  bool setup_needed = false;
  Configuration configuration;
  AreaList areas;
};

// Text fields, as the manager reads them.
std::string text_before_double_space(std::string_view field);
std::string area_name_field(std::string_view field);
// Every "/" of a path becomes "\".
std::string with_backslashes(std::string path);
// The text up to and including the last "\" or "/", with "/" read as "\".
std::string directory_field(std::string_view field);
std::string list_file_name_field(std::string_view field);
bool allowed_in_list_file_name(unsigned char c);

// The six fields of an area record as the manager reads them (byte 1 is
// neither "*" nor a space).
Area area_from_record(const platform::Record& record);

enum class LoadMode {
  Manager,   // blank area records are rewritten as unassigned at once
  ReadOnly,  // nothing is written; a missing file needs setup
};

// Loads the configuration file at host_path. When setup_needed is set nothing
// else was loaded.
LoadResult load_configuration(const std::string& host_path, LoadMode mode = LoadMode::Manager);

// Only the field of the last active area or of the uploads area changes.
void save_last_active_area(const std::string& host_path, int area);
void save_uploads_area(const std::string& host_path, int area);

// Host path of QORMGR.DAT in the current directory (an existing file of that
// name in another case is used).
std::string configuration_path();

}  // namespace config
