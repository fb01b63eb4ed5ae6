#include "setup/setup_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>

#include "config/configuration.h"
#include "config/configuration_writer.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/banner.h"

namespace setup {

const std::vector<Field> kProgramFields = {
    {"Area order",
     "Y: assigned areas only, by name;  N: every area in record order;  S: every area, by name", 2,
     1, FieldKind::Flag, "YNS"},
    {"Comment lines shown from", "F: the file-name column;  D: the description column", 3, 1,
     FieldKind::Flag, "FD"},
    {"Aligned descriptions",
     "Y: the whole run of spaces after a name separates it from its description", 4, 1,
     FieldKind::Flag, "YN"},
    {"All-files list file", "the file (with its path) that option 6 writes", 85, 28,
     FieldKind::Path},
    {"Shell command", "the command line option 9 runs (COMMAND starts a shell)", 113, 15,
     FieldKind::Text},
};

const std::vector<Field> kOperatorFields = {
    {"BBS name", "shown under the main menu and in the all-files list", 1, 80, FieldKind::Name},
    {"Sysop name", "shown as Operated By on the main menu", 81, 47, FieldKind::Name},
};

const std::vector<Field> kWorkingFields = {
    {"Menu file name", "shown after option 4 of the main menu", 9, 12, FieldKind::Text},
    {"Text colour", "ordinary text: 0 to 15, 16 to 31 blinking", 33, 4, FieldKind::Foreground},
    {"Background colour", "under all text: 0 to 15 (8 to 15 show as 0 to 7)", 37, 4,
     FieldKind::Background},
    {"Highlight colour", "titles, prompts and replies: 0 to 15, 16 to 31 blinking", 41, 4,
     FieldKind::Foreground},
    {"Emphasis colour", "names and values: 0 to 15, 16 to 31 blinking", 45, 4,
     FieldKind::Foreground},
    {"Start in", "1: the area that was active last;  2: the uploads area", 53, 4, FieldKind::Choice,
     "12"},
    {"Base path", "put in front of every area directory that has no drive", 57, 35,
     FieldKind::BasePath},
};

const std::vector<Field> kAreaFields = {
    {"Files directory", "the directory of the area's downloadable files", 1, 35,
     FieldKind::Directory},
    {"List directory", "the directory of the area's descriptions file", 36, 35,
     FieldKind::Directory},
    {"List file name", "the descriptions file, for instance FILES.BBS", 71, 12,
     FieldKind::ListFileName},
    {"Area name", "the name the screens show", 83, 44, FieldKind::Name},
    {"In the all-files list", "Y or N", 127, 1, FieldKind::Flag, "YN"},
    {"New-file placement", "A: alphabetical;  E: at the end;  B: by hand (moves);  T: at the top",
     128, 1, FieldKind::Flag, "AEBT"},
};

namespace {

using config::kNotUsed;

std::string trimmed_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

platform::Record blank_record() {
  platform::Record r;
  r.fill(' ');
  return r;
}

std::string too_long(const Field& f) {
  return std::string(f.label) + " can hold at most " + std::to_string(f.width) + " characters.";
}

// The whole file, or nothing when it does not exist.
std::string file_bytes(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    platform::throw_errno(errno, host_path);
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      int err = errno;
      ::close(fd);
      platform::throw_errno(err, host_path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string shown_value(const platform::Record& record, const Field& field) {
  std::string_view raw =
      config::field(record, field.first_byte, field.first_byte + field.width - 1);
  switch (field.kind) {
    case FieldKind::Foreground:
    case FieldKind::Background:
    case FieldKind::Choice:
      return std::to_string(config::integer_at(record, field.first_byte));
    case FieldKind::Name:
      return trimmed_right(config::text_before_double_space(raw));
    default:
      return trimmed_right(std::string(raw));
  }
}

std::optional<std::string> store_value(platform::Record& record, const Field& field,
                                       const std::string& typed) {
  std::string value = typed;
  switch (field.kind) {
    case FieldKind::Flag: {
      value = upper(value);
      if (value.size() != 1 ||
          std::string_view(field.choices).find(value[0]) == std::string_view::npos)
        return std::string(field.label) + " must be one of: " + field.choices + ".";
      record[static_cast<std::size_t>(field.first_byte - 1)] = static_cast<std::uint8_t>(value[0]);
      return std::nullopt;
    }
    case FieldKind::Foreground:
    case FieldKind::Background:
    case FieldKind::Choice: {
      std::size_t digits = value.find_first_not_of("0123456789");
      if (value.empty() || digits != std::string::npos)
        return std::string(field.label) + " must be a whole number.";
      long n = std::stol(value.substr(0, 6));
      if (field.kind == FieldKind::Foreground && n > 31)
        return "A text colour is a number from 0 to 31.";
      if (field.kind == FieldKind::Background && n > 15)
        return "A background colour is a number from 0 to 15.";
      if (field.kind == FieldKind::Choice &&
          (value.size() != 1 ||
           std::string_view(field.choices).find(value[0]) == std::string_view::npos))
        return std::string(field.label) + " must be one of: " + field.choices + ".";
      config::put_integer(record, field.first_byte, static_cast<int>(n));
      return std::nullopt;
    }
    case FieldKind::Name:
      if (value.find("  ") != std::string::npos)
        return std::string(field.label) +
               " may not hold two spaces in a row; the manager would cut it there.";
      break;
    case FieldKind::Text:
      break;
    case FieldKind::Path:
      if (value.find(' ') != std::string::npos)
        return std::string(field.label) + " may not hold spaces.";
      break;
    case FieldKind::Directory:
    case FieldKind::BasePath:
      if (value.find(' ') != std::string::npos)
        return std::string(field.label) + " may not hold spaces.";
      if (!value.empty() && value[0] == '*')
        return std::string(field.label) +
               " may not begin with *; the manager takes that for an unassigned area.";
      if (!value.empty() && !is_separator(value.back()) &&
          !(field.kind == FieldKind::BasePath && value.back() == ':'))
        value += '\\';
      break;
    case FieldKind::ListFileName:
      value = upper(value);
      for (unsigned char c : value)
        if (!config::allowed_in_list_file_name(c))
          return "A list file name may hold letters, digits and . : \\ ! # $ % & ' ( ) - @ ^ _ ` { "
                 "} ~ only.";
      break;
  }
  if (static_cast<int>(value.size()) > field.width) return too_long(field);
  config::put_text(record, field.first_byte, field.width, value);
  return std::nullopt;
}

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
  std::string bytes = file_bytes(platform::host_path_in(directory, "QORMGR.DAT"));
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
  return data;
}

void save_setup(const std::string& directory, const SetupData& data) {
  std::array<platform::Record, 3> head = data.head;
  head[0][0] = 'Y';
  config::put_text(head[0], 5, 80, std::string(screen::kBannerLine));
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
}

}  // namespace setup
