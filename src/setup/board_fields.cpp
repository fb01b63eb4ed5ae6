// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/board_fields.h"

#include "platform/ascii.h"
#include "platform/board_code_page.h"

namespace setup {

// Keeps two tables that describe board settings row by row, and turns a row's setting into screen
// text and typed text back into the setting. A row either points at a member of BoardSettings or
// brings its own show and take functions; shown_board_value and store_board_value look for the
// functions first and fall back on flag last. A refused reply comes back as a message and leaves
// the settings as they were. The order of the rows counts, because the field screen numbers them
// by position.
const std::vector<BoardField> kBoardWorkingFields = {
    {"Descriptions of new files from FILE_ID.DIZ",
     "Y: the merge describes a new archive by the FILE_ID.DIZ or DESC.SDI inside it;  N: by its "
     "name alone",
     &config::BoardSettings::diz_descriptions},
    {"Layout of a FILE_ID.DIZ of many lines",
     "JOINED: all its lines on the entry's one line;  LINES: the first on the entry's line, "
     "each further one on a continuation line under it",
     nullptr, &config::BoardSettings::diz_layout},
    {"DOS names for new long-named files",
     "Y: the merge renames a new file whose name DOS cannot show to an 8.3 name, the long name "
     "becoming its description;  N: it keeps its name",
     &config::BoardSettings::give_dos_names},
    {"Days of the new-files list",
     "how many days back qormgr new-files lists the files that changed, when the run names "
     "none; 0 lists today's",
     nullptr, nullptr, &config::BoardSettings::new_files_days},
};

namespace {

// The parentheses belong to the screen alone: what the sysop types to get an empty value is NONE
// without them, which typed_text recognises.
std::string or_none(const std::string& value) {
  return value.empty() ? "(none)" : value;
}

// What was typed, "NONE" (any case) taken for an empty value.
std::string typed_text(const std::string& typed) {
  // Capitals serve only for the comparison. Other text goes back as it was typed, so a scanner
  // command or a host path keeps its small letters.
  return platform::upper_ascii(typed) == "NONE" ? std::string() : typed;
}

}  // namespace

const std::vector<BoardField> kBoardFileFields = {
    {"Code page",
     "of the board's texts: the screen, FILE_ID.DIZ, the lists and the web page (CP437, CP850, "
     "CP866, CP852 ...)",
     nullptr, nullptr, nullptr, [](const config::BoardSettings& b) { return b.code_page; },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       // The name is put in capitals before both the check and the store, so "cp437" is kept as
       // "CP437".
       const std::string name = platform::upper_ascii(typed);
       if (!platform::is_single_byte_code_page(name))
         return "Code page must be a single-byte code page that iconv knows, such as CP437.";
       b.code_page = name;
       return std::nullopt;
     }},
    {"Checks of new files",
     "what a merge checks before it lists a new file: INTEGRITY, SCAN and DUPES, separated by "
     "commas, or NONE; a file that fails goes into the hold folder",
     nullptr, nullptr, nullptr,
     [](const config::BoardSettings& b) {
       return or_none(platform::upper_ascii(config::arrival_checks_words(b)));
     },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       // The words are applied to a copy first. Only when set_arrival_checks accepts them do the
       // three flags move into b, so a refused reply cannot leave some of them changed.
       config::BoardSettings checked = b;
       if (!config::set_arrival_checks(checked, typed_text(typed)))
         return "Checks of new files must be INTEGRITY, SCAN and DUPES, or NONE.";
       b.check_integrity = checked.check_integrity, b.check_scan = checked.check_scan,
       b.check_dupes = checked.check_dupes;
       return std::nullopt;
     }},
    {"Virus scanner command",
     "the scanner and its arguments, {} for the file (clamscan --no-summary {}); exit 0 is "
     "clean, 1 is found, anything else holds the file; NONE for no scanner",
     nullptr, nullptr, nullptr,
     [](const config::BoardSettings& b) { return or_none(b.scan_command); },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       b.scan_command = typed_text(typed);
       return std::nullopt;
     }},
    {"Seconds a scan may take", "for one file, before the file is held as not scanned", nullptr,
     nullptr, nullptr,
     [](const config::BoardSettings& b) { return std::to_string(b.scan_seconds); },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       // The reader of day numbers serves for seconds too, which is why the upper limit in the
       // message is kMostNewFilesDays. Zero is a valid number of days but not of seconds, so it is
       // refused here.
       const auto seconds = config::days_value(typed);
       if (!seconds || *seconds < 1)
         return "Seconds a scan may take must be a number from 1 to " +
                std::to_string(config::kMostNewFilesDays) + ".";
       b.scan_seconds = *seconds;
       return std::nullopt;
     }},
    {"Hold folder", "where files that fail a check are kept, a directory like an area's", nullptr,
     nullptr, nullptr, [](const config::BoardSettings& b) { return b.hold_dir; },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       // An empty reply or NONE brings back the default folder instead of clearing the setting.
       // This has to come before the test of the last character, since back() must not be called
       // on an empty string. "hold" ends up as "HOLD\".
       std::string dir = typed_text(typed);
       if (dir.empty()) dir = std::string(config::kDefaultHoldDir);
       if (dir.back() != '\\') dir += '\\';
       b.hold_dir = platform::upper_ascii(dir);
       return std::nullopt;
     }},
    {"File echo inbound folder",
     "where the mailer puts the files of file echoes and their TIC files, for qormgr tic: a "
     "directory like an area's or a host path; NONE for none",
     nullptr, nullptr, nullptr,
     [](const config::BoardSettings& b) { return or_none(b.tic_inbound); },
     [](config::BoardSettings& b, const std::string& typed) -> std::optional<std::string> {
       // Not put in capitals like the hold folder: this may be a host path, where the case of
       // letters can matter.
       b.tic_inbound = typed_text(typed);
       return std::nullopt;
     }},
};

std::string shown_board_value(const config::BoardSettings& settings, const BoardField& field) {
  if (field.show) {
    std::string value = field.show(settings);
    // The value's room on its row.
    constexpr std::size_t kRoom = 42;
    // A value of 42 characters still fits whole; one of 50 shows its first 39 and three dots. Only
    // the shown text is cut, the setting keeps its full length.
    if (value.size() > kRoom) value = value.substr(0, kRoom - 3) + "...";
    return value;
  }
  if (field.layout) return platform::upper_ascii(config::diz_layout_word(settings.*field.layout));
  if (field.days) return std::to_string(settings.*field.days);
  // The last resort, so a row with none of the other members set must set flag: a null member
  // pointer cannot be dereferenced.
  return settings.*field.flag ? "Y" : "N";
}

std::optional<std::string> store_board_value(config::BoardSettings& settings,
                                             const BoardField& field, const std::string& typed) {
  // take gets the reply untouched, before the capitals below, and applies its own rules for case
  // and for empty text.
  if (field.take) return field.take(settings, typed);
  if (field.days) {
    auto days = config::days_value(typed);
    if (!days)
      return std::string(field.label) + " must be a number from 0 to " +
             std::to_string(config::kMostNewFilesDays) + ".";
    settings.*field.days = *days;
    return std::nullopt;
  }
  // A reply of spaces arrives here as an empty string. It matches none of the words below, so a
  // layout or a yes-or-no setting cannot be cleared, only changed.
  const std::string value = platform::upper_ascii(typed);
  if (field.layout) {
    if (value == "J" || value == "JOINED") {
      settings.*field.layout = config::DizLayout::Joined;
    } else if (value == "L" || value == "LINES") {
      settings.*field.layout = config::DizLayout::Lines;
    } else {
      return std::string(field.label) + " must be JOINED or LINES.";
    }
  } else if (value == "Y" || value == "YES") {
    settings.*field.flag = true;
  } else if (value == "N" || value == "NO") {
    settings.*field.flag = false;
  } else {
    return std::string(field.label) + " must be Y or N.";
  }
  return std::nullopt;
}

}  // namespace setup
