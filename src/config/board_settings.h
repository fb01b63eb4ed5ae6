#pragma once
// The board's settings beyond QORMGR.DAT, in a small text file of the
// manager's own in the board folder: "key=value" lines. A missing file means
// every setting at its default; lines the manager does not know are kept
// when the setup program saves. The name begins with a dot, so that no
// directory listing shows it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

inline constexpr std::string_view kBoardSettingsFile = ".qormgr.ini";

inline constexpr int kDefaultNewFilesDays = 7;
inline constexpr int kMostNewFilesDays = 3650;

// A number of days from 0 to kMostNewFilesDays in decimal digits, or nothing.
std::optional<int> days_value(std::string_view text);

struct BoardSettings {
  // A new file's description from the FILE_ID.DIZ (or DESC.SDI) in its archive.
  bool diz_descriptions = false;
  // How many days back the new-files list goes when the run names none.
  int new_files_days = kDefaultNewFilesDays;

  std::vector<std::string> lines;  // the file as it was read
};

// Reads the file at host_path; a missing file gives the defaults. Throws
// DosError when it exists but cannot be read.
BoardSettings load_board_settings(const std::string& host_path);

// The file's lines with every setting at its present value: a setting's line
// changed in its place, settings the file had no line for appended, every
// other line as it was.
std::vector<std::string> board_settings_lines(const BoardSettings& settings);

// Writes the file safely (complete or not at all), CR LF line ends.
void save_board_settings(const std::string& host_path, const BoardSettings& settings);

}  // namespace config
