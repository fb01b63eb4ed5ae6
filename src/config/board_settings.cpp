// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/board_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/ascii.h"
#include "platform/board_code_page.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace config {

namespace {

// Reads the settings file into a BoardSettings and writes one back without losing lines it has no
// setting for. Loading splits the bytes into lines, keeps them all in settings.lines, and lets
// key_value and the chain of key tests change the defaults one line at a time. Saving walks those
// kept lines again, puts present values in place of the known ones through setting_values, and
// appends what is still unwritten and not at its default. Settings must therefore come from
// load_board_settings before they are saved over an existing file, or its other lines are lost.
constexpr std::string_view kDizKey = "diz_descriptions";
constexpr std::string_view kDizLayoutKey = "diz_layout";
constexpr std::string_view kDosNamesKey = "dos_names";
constexpr std::string_view kDaysKey = "new_files_days";
constexpr std::string_view kCodePageKey = "code_page";
constexpr std::string_view kPurgeKeepKey = "purge_keep";
constexpr std::string_view kWebBaseKey = "web_base_url";
constexpr std::string_view kWebAreaKey = "web_area_url.";  // and the area's number
constexpr std::string_view kArrivalKey = "arrival_checks";
constexpr std::string_view kScanKey = "scan_command";
constexpr std::string_view kHoldKey = "hold_dir";
constexpr std::string_view kScanSecondsKey = "scan_seconds";
constexpr std::string_view kTicInboundKey = "tic_inbound";
constexpr std::string_view kTicAreaKey = "tic_area";          // one line an echo
constexpr std::string_view kTicPasswordKey = "tic_password";  // one line a system

// The words of a list setting, "1, CD-ROM, 7": trimmed, empty ones dropped.
std::vector<std::string> list_words(std::string_view value) {
  std::vector<std::string> words;
  // Stepping to end + 1 passes the comma, and past the end of the value after the last word, which
  // stops the loop. "1,,7" gives "1" and "7".
  for (std::size_t at = 0; at <= value.size();) {
    std::size_t end = value.find(',', at);
    if (end == std::string_view::npos) end = value.size();
    std::string_view w = value.substr(at, end - at);
    while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
    while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.remove_suffix(1);
    if (!w.empty()) words.emplace_back(w);
    at = end + 1;
  }
  return words;
}

std::string joined_words(const std::vector<std::string>& words) {
  std::string out;
  // An empty out marks the first word, which holds as long as no word is empty; list_words drops
  // empty ones.
  for (const std::string& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct KeyValue {
  std::string key;  // small letters
  std::string value;
  std::string raw;  // the value as written, for URLs
};

// A "key = value" line; comment lines (";" or "#") and lines without "=" are none.
std::optional<KeyValue> key_value(std::string_view line) {
  std::string_view t = trimmed(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyValue{platform::lower_ascii(trimmed(t.substr(0, eq))),
                  platform::lower_ascii(trimmed(t.substr(eq + 1))),
                  std::string(trimmed(t.substr(eq + 1)))};
}

// Expects small letters, as key_value gives them. Any other word gives nothing, and the loader
// then leaves the setting as it was.
std::optional<bool> yes_no(const std::string& value) {
  if (value == "yes" || value == "y" || value == "true" || value == "on" || value == "1")
    return true;
  if (value == "no" || value == "n" || value == "false" || value == "off" || value == "0")
    return false;
  return std::nullopt;
}

std::string setting_line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value);
}

// Every setting's key and its value as the file writes it.
std::vector<std::pair<std::string_view, std::string>> setting_values(const BoardSettings& s) {
  return {{kDizKey, s.diz_descriptions ? "yes" : "no"},
          {kDizLayoutKey, std::string(diz_layout_word(s.diz_layout))},
          {kDosNamesKey, s.give_dos_names ? "rename" : "keep"},
          {kDaysKey, std::to_string(s.new_files_days)},
          {kCodePageKey, s.code_page},
          {kPurgeKeepKey, joined_words(s.purge_keep)},
          {kArrivalKey, arrival_checks_words(s)},
          {kScanKey, s.scan_command},
          {kScanSecondsKey, std::to_string(s.scan_seconds)},
          {kHoldKey, s.hold_dir},
          {kTicInboundKey, s.tic_inbound}};
}

// Lines end at CR LF, LF or CR: the file may have been edited on any system.
std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string_view diz_layout_word(DizLayout layout) {
  return layout == DizLayout::Lines ? "lines" : "joined";
}

std::optional<DizLayout> diz_layout_named(std::string_view word) {
  if (word == "joined") return DizLayout::Joined;
  if (word == "lines") return DizLayout::Lines;
  return std::nullopt;
}

// At most four digits reach stoi, so it can neither overflow nor throw. "0" and "007" pass, "3651"
// and "-1" do not. The loader also uses it for area numbers and scan_seconds, so the same upper
// limit holds there.
std::optional<int> days_value(std::string_view text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  int n = std::stoi(std::string(text));
  if (n > kMostNewFilesDays) return std::nullopt;
  return n;
}

// With no check set the text is empty, which equals the default, so a file without this line gets
// none.
std::string arrival_checks_words(const BoardSettings& settings) {
  std::vector<std::string> words;
  if (settings.check_integrity) words.emplace_back("integrity");
  if (settings.check_scan) words.emplace_back("scan");
  if (settings.check_dupes) words.emplace_back("dupes");
  return joined_words(words);
}

// Replaces all three checks at once, so a check not named is switched off and an empty text clears
// them all. "scan, foo" sets scan alone and returns false.
bool set_arrival_checks(BoardSettings& settings, std::string_view words) {
  bool integrity = false, scan = false, dupes = false, all_known = true;
  for (const std::string& w : list_words(platform::lower_ascii(words))) {
    if (w == "integrity")
      integrity = true;
    else if (w == "scan")
      scan = true;
    else if (w == "dupes")
      dupes = true;
    else
      all_known = false;
  }
  settings.check_integrity = integrity, settings.check_scan = scan, settings.check_dupes = dupes;
  return all_known;
}

// Lines apply from top to bottom, so a later line for the same key wins, except that tic_area and
// tic_password lines add up. A value that days, yes/no or layout parsing refuses leaves the
// earlier one in force.
BoardSettings load_board_settings(const std::string& host_path, bool* cut) {
  BoardSettings settings;
  bool went_on = false;
  const std::string bytes =
      platform::read_file_start(host_path, platform::kSmallFileBytes, went_on);
  // The lines are kept before any is understood, comments and unknown keys included, because a
  // save rebuilds the file from them.
  settings.lines = split_lines(bytes);
  // A line cut off at the limit is not a line of the file.
  if (went_on && !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n' &&
      !settings.lines.empty())
    settings.lines.pop_back();
  if (cut) *cut = went_on;
  for (const std::string& line : settings.lines) {
    auto kv = key_value(line);
    if (!kv) continue;
    if (kv->key == kDizKey) {
      if (auto v = yes_no(kv->value)) settings.diz_descriptions = *v;
    } else if (kv->key == kDizLayoutKey) {
      if (auto v = diz_layout_named(kv->value)) settings.diz_layout = *v;
    } else if (kv->key == kDosNamesKey && (kv->value == "rename" || kv->value == "keep")) {
      settings.give_dos_names = kv->value == "rename";
    } else if (kv->key == kDaysKey) {
      if (auto v = days_value(kv->value)) settings.new_files_days = *v;
    } else if (kv->key == kWebBaseKey) {
      // Taken from raw, because the small letters of value could break an address whose path tells
      // case apart.
      settings.web_base_url = kv->raw;
    } else if (kv->key.rfind(kWebAreaKey, 0) == 0) {
      // The key's tail is the area's number: "web_area_url.12" sets entry 12, while 0 or a tail
      // that is no number is ignored.
      if (auto n = days_value(kv->key.substr(kWebAreaKey.size())); n && *n >= 1)
        settings.web_area_urls[*n] = kv->raw;
    } else if (kv->key == kPurgeKeepKey) {
      // The words come from the small-letter value, so "1, CD-ROM" is saved as "1,cd-rom".
      settings.purge_keep = list_words(kv->value);
    } else if (kv->key == kArrivalKey) {
      set_arrival_checks(settings, kv->value);
    } else if (kv->key == kScanKey) {
      settings.scan_command = kv->raw;
    } else if (kv->key == kTicInboundKey) {
      settings.tic_inbound = kv->raw;
    } else if (kv->key == kTicAreaKey || kv->key == kTicPasswordKey) {
      // "NAME VALUE": the value is the rest of the line, as written.
      const std::string_view raw = kv->raw;
      // The first blank ends the name, so the value may hold blanks itself: "FILES CD ROM" pairs
      // "FILES" with "CD ROM".
      const std::size_t blank = raw.find_first_of(" \t");
      if (blank == std::string_view::npos) continue;
      auto pair = std::make_pair(std::string(raw.substr(0, blank)),
                                 std::string(trimmed(raw.substr(blank))));
      if (pair.second.empty()) continue;
      (kv->key == kTicAreaKey ? settings.tic_areas : settings.tic_passwords).push_back(pair);
    } else if (kv->key == kScanSecondsKey) {
      if (auto v = days_value(kv->value); v && *v >= 1) settings.scan_seconds = *v;
    } else if (kv->key == kHoldKey) {
      // An empty value keeps the folder already set, unlike scan_command and tic_inbound, which an
      // empty value clears.
      if (!kv->raw.empty()) settings.hold_dir = kv->raw;
    } else if (kv->key == kCodePageKey) {
      // The value arrives in small letters, so "cp850" becomes "CP850" before the check; a name
      // that fails it changes nothing.
      const std::string name = platform::upper_ascii(kv->value);
      if (platform::is_single_byte_code_page(name)) settings.code_page = name;
    }
  }
  return settings;
}

std::vector<std::string> board_settings_lines(const BoardSettings& settings) {
  const auto values = setting_values(settings);
  std::vector<bool> written(values.size(), false);
  std::vector<std::string> out;
  for (const std::string& line : settings.lines) {
    auto kv = key_value(line);
    // A line that is no setting at all, such as a comment, matches nothing here and is copied
    // unchanged.
    auto known = std::find_if(values.begin(), values.end(),
                              [&](const auto& v) { return kv && kv->key == v.first; });
    if (known == values.end()) {
      out.push_back(line);
      continue;
    }
    // One line per setting: a second one would win over the first when read.
    const std::size_t i = static_cast<std::size_t>(known - values.begin());
    // With new_files_days=5 and later new_files_days=14, loading ends at 14, and a save writes 14
    // where the 5 stood and drops the second line.
    if (!written[i]) out.push_back(setting_line(known->first, known->second));
    written[i] = true;
  }
  // A setting at its default needs no line of its own.
  const auto defaults = setting_values(BoardSettings{});
  // A setting that already has a line keeps it even when back at its default; only settings
  // without one are tested here.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!written[i] && values[i].second != defaults[i].second)
      out.push_back(setting_line(values[i].first, values[i].second));
  return out;
}

bool at_defaults(const BoardSettings& settings) {
  // Compares the values as they would be written, so the lines kept from the file play no part.
  return setting_values(settings) == setting_values(BoardSettings{});
}

void save_board_settings(const std::string& host_path, const BoardSettings& settings) {
  platform::SafeFileWriter writer(host_path);
  for (const std::string& line : board_settings_lines(settings)) writer.write_line(line);
  // Must follow the last line: an exception while writing skips it, so an unfinished text is not
  // committed.
  writer.commit();
}

}  // namespace config
