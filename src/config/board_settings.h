// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's settings beyond QORMGR.DAT, in a small text file of the
// manager's own in the board folder: "key=value" lines. A missing file means
// every setting at its default; lines the manager does not know are kept
// when the setup program saves. The name begins with a dot, so that no
// directory listing shows it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace config {

inline constexpr std::string_view kBoardSettingsFile = ".qormgr.ini";

// How a FILE_ID.DIZ of several lines enters the descriptions file: joined
// into the entry's one line, or as the entry's line and continuation lines.
enum class DizLayout { Joined, Lines };

// "joined" or "lines", as the settings file and the batch option write it.
std::string_view diz_layout_word(DizLayout layout);
std::optional<DizLayout> diz_layout_named(std::string_view word);
inline constexpr int kDefaultNewFilesDays = 7;
inline constexpr int kDefaultScanSeconds = 300;
inline constexpr std::string_view kDefaultHoldDir = "HOLD\\";
inline constexpr int kMostNewFilesDays = 3650;

// A number of days from 0 to kMostNewFilesDays in decimal digits, or nothing.
std::optional<int> days_value(std::string_view text);

struct BoardSettings {
  // A new file's description from the FILE_ID.DIZ (or DESC.SDI) in its archive.
  bool diz_descriptions = false;
  DizLayout diz_layout = DizLayout::Joined;
  // dos_names=rename: before a merge, new files whose host names are no DOS
  // names get real 8.3 names on the host (dos_names=keep leaves them).
  bool give_dos_names = false;
  // How many days back the new-files list goes when the run names none.
  int new_files_days = kDefaultNewFilesDays;
  // The code page of the board's texts (a single-byte one iconv knows).
  std::string code_page = "CP437";
  // The areas purge leaves alone (files offline on purpose): numbers or names.
  std::vector<std::string> purge_keep;
  // Where the board's files are on the web (the board's folder), as written:
  // the web page links each file below it. web_area_url.N gives area N its own.
  std::string web_base_url;
  std::map<int, std::string> web_area_urls;

  // What a merge checks of each new file before it is listed; a file that
  // fails is moved into the hold folder (arrival_checks=integrity,scan,dupes).
  bool check_integrity = false;  // archives read through, every CRC checked
  bool check_scan = false;       // scan_command finds nothing
  bool check_dupes = false;      // no file of the board has its bytes, no area lists its name
  // The virus scanner and its arguments, "{}" standing for the file's host
  // path, as written (clamscan --no-summary {}).
  std::string scan_command;
  // How long the scanner may take for one file before it counts as failed.
  int scan_seconds = kDefaultScanSeconds;
  // Where held files go: a DOS path, like the areas' (default HOLD\ in the
  // board's folder).
  std::string hold_dir = std::string(kDefaultHoldDir);
  // File echoes: the mailer's inbound folder (a DOS path like the areas', or
  // a host path), each echo's area (tic_area=TAG AREA lines: an area's
  // number or name), and the password a sending system must give
  // (tic_password=ADDRESS PASSWORD lines; the password may be written as
  // sha256:HEX of it, so that the file need not hold it in the clear).
  std::string tic_inbound;
  std::vector<std::pair<std::string, std::string>> tic_areas;
  std::vector<std::pair<std::string, std::string>> tic_passwords;
  std::vector<std::string> lines;  // the file as it was read
};

// The checks as arrival_checks= writes them: "integrity,scan,dupes", those set.
std::string arrival_checks_words(const BoardSettings& settings);
// Sets the checks from such words (in any case): those it names, and false
// when a word is none of the three (a check misspelt is no check set).
bool set_arrival_checks(BoardSettings& settings, std::string_view words);

// Reads the file at host_path; a missing file gives the defaults. Throws
// DosError when it exists but cannot be read. Only the file's first 64 KiB
// are read; `cut`, when given, tells whether it went on past them.
BoardSettings load_board_settings(const std::string& host_path, bool* cut = nullptr);

// The file's lines with every setting at its present value: a setting's line
// changed in its place, settings the file had no line for appended unless
// they are at their default, every other line as it was.
std::vector<std::string> board_settings_lines(const BoardSettings& settings);

// Writes the file safely (complete or not at all), CR LF line ends.
void save_board_settings(const std::string& host_path, const BoardSettings& settings);

// Whether every setting is at its default: a board without the file needs none.
bool at_defaults(const BoardSettings& settings);

}  // namespace config
