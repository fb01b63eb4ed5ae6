#include "config/board_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace config {

namespace {

constexpr std::string_view kDizKey = "diz_descriptions";
constexpr std::string_view kDaysKey = "new_files_days";

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct KeyValue {
  std::string key;  // small letters
  std::string value;
};

// A "key = value" line; comment lines (";" or "#") and lines without "=" are none.
std::optional<KeyValue> key_value(std::string_view line) {
  std::string_view t = trimmed(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyValue{lower(trimmed(t.substr(0, eq))), lower(trimmed(t.substr(eq + 1)))};
}

std::optional<bool> yes_no(const std::string& value) {
  if (value == "yes" || value == "y" || value == "true" || value == "on" || value == "1")
    return true;
  if (value == "no" || value == "n" || value == "false" || value == "off" || value == "0")
    return false;
  return std::nullopt;
}

std::string setting_line(std::string_view key, bool value) {
  return std::string(key) + "=" + (value ? "yes" : "no");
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

std::optional<int> days_value(std::string_view text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  int n = std::stoi(std::string(text));
  if (n > kMostNewFilesDays) return std::nullopt;
  return n;
}

BoardSettings load_board_settings(const std::string& host_path) {
  BoardSettings settings;
  settings.lines = split_lines(platform::read_whole_file(host_path));
  for (const std::string& line : settings.lines) {
    auto kv = key_value(line);
    if (!kv) continue;
    if (kv->key == kDizKey) {
      if (auto v = yes_no(kv->value)) settings.diz_descriptions = *v;
    } else if (kv->key == kDaysKey) {
      if (auto v = days_value(kv->value)) settings.new_files_days = *v;
    }
  }
  return settings;
}

std::vector<std::string> board_settings_lines(const BoardSettings& settings) {
  std::vector<std::string> out;
  bool diz_written = false;
  bool days_written = false;
  const std::string days_line =
      std::string(kDaysKey) + "=" + std::to_string(settings.new_files_days);
  for (const std::string& line : settings.lines) {
    auto kv = key_value(line);
    if (kv && kv->key == kDizKey) {
      // One line per setting: a second one would win over the first when read.
      if (!diz_written) out.push_back(setting_line(kDizKey, settings.diz_descriptions));
      diz_written = true;
    } else if (kv && kv->key == kDaysKey) {
      if (!days_written) out.push_back(days_line);
      days_written = true;
    } else {
      out.push_back(line);
    }
  }
  if (!diz_written) out.push_back(setting_line(kDizKey, settings.diz_descriptions));
  // A board that keeps the default days needs no line for them.
  if (!days_written && settings.new_files_days != kDefaultNewFilesDays) out.push_back(days_line);
  return out;
}

void save_board_settings(const std::string& host_path, const BoardSettings& settings) {
  platform::SafeFileWriter writer(host_path);
  for (const std::string& line : board_settings_lines(settings)) writer.write_line(line);
  writer.commit();
}

}  // namespace config
