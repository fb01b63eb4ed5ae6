// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/fields.h"

#include "config/configuration.h"
#include "config/configuration_writer.h"
#include "platform/ascii.h"

namespace setup {

// Defines the editable fields of the configuration records as tables and moves their values
// between record bytes and screen text. A row names the place in the record and a kind; the kind
// selects the rules that store_value applies, while shown_value goes mainly by how the field is
// stored. Typed text is first brought into its stored form, then checked for length, and only then
// written, so a refusal leaves the record as it was. The order of the rows is the order of their
// numbers on the screen.
const std::vector<Field> kProgramFields = {
    {"Area order",
     "Y: assigned areas only, by name;  N: every area in record order;  S: every area, by name",
     config::dat::kAreaOrder, FieldKind::Flag, "YNS"},
    {"Comment lines shown from", "F: the file-name column;  D: the description column",
     config::dat::kCommentDisplay, FieldKind::Flag, "FD"},
    {"Aligned descriptions",
     "Y: the whole run of spaces after a name separates it from its description",
     config::dat::kAlignedDescriptions, FieldKind::Flag, "YN"},
    {"All-files list file", "the file (with its path) that option 6 writes",
     config::dat::kAllFilesList, FieldKind::Path},
    {"Shell command", "the command line option 9 runs (COMMAND starts a shell)",
     config::dat::kShellCommand, FieldKind::Text},
};

const std::vector<Field> kOperatorFields = {
    {"BBS name", "shown under the main menu and in the all-files list", config::dat::kBoardName,
     FieldKind::Name},
    {"Sysop name", "shown as Operated By on the main menu", config::dat::kSysopName,
     FieldKind::Name},
};

const std::vector<Field> kWorkingFields = {
    {"Menu file name", "shown after option 4 of the main menu", config::dat::kMenuFileName,
     FieldKind::Text},
    {"Text colour", "ordinary text: 0 to 15, 16 to 31 blinking", config::dat::kTextColour,
     FieldKind::Foreground},
    {"Background colour", "under all text: 0 to 15 (8 to 15 show as 0 to 7)",
     config::dat::kBackgroundColour, FieldKind::Background},
    {"Highlight colour", "titles, prompts and replies: 0 to 15, 16 to 31 blinking",
     config::dat::kHighlightColour, FieldKind::Foreground},
    {"Emphasis colour", "names and values: 0 to 15, 16 to 31 blinking",
     config::dat::kEmphasisColour, FieldKind::Foreground},
    {"Start in", "1: the area that was active last;  2: the uploads area",
     config::dat::kStartupAreaMode, FieldKind::Choice, "12"},
    {"Base path", "put in front of every area directory that has no drive", config::dat::kBasePath,
     FieldKind::BasePath},
};

// The empty string in the List directory row only fills the place of the choices, so that the text
// for an empty value can follow it.
const std::vector<Field> kAreaFields = {
    {"Files directory", "the directory of the area's downloadable files",
     config::dat::kFilesDirectory, FieldKind::Directory},
    {"List directory",
     "the directory of the area's descriptions file; left empty, the files directory",
     config::dat::kListDirectory, FieldKind::Directory, "", "(empty: the files directory)"},
    {"List file name", "the descriptions file, for instance FILES.BBS", config::dat::kListFileName,
     FieldKind::ListFileName},
    {"Area name", "the name the screens show", config::dat::kAreaName, FieldKind::Name},
    {"In the all-files list", "Y or N", config::dat::kAllFilesFlag, FieldKind::Flag, "YN"},
    {"New-file placement", "A: alphabetical;  E: at the end;  B: by hand (moves);  T: at the top",
     config::dat::kPlacement, FieldKind::Flag, "AEBT"},
};

namespace {

// Both spaces and zero bytes at the end count as padding of a fixed-width field; those inside the
// text stay.
std::string trimmed_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string too_long(const Field& f) {
  return std::string(f.label) + " can hold at most " + std::to_string(f.stored.width) +
         " characters.";
}

}  // namespace

std::string shown_value(const platform::Record& record, const Field& field) {
  // Integer fields hold a binary number, so they must not reach the text handling below.
  if (field.stored.kind == config::StoredAs::Integer)
    return std::to_string(config::integer_at(record, field.stored));
  std::string_view raw = config::field_bytes(record, field.stored);
  // A name ends at its first double space, so bytes stored after that are not shown. text_refusal
  // refuses a double space in a new name for the same reason.
  if (field.kind == FieldKind::Name) return trimmed_right(config::text_before_double_space(raw));
  return trimmed_right(std::string(raw));
}

namespace {

std::optional<std::string> store_flag(platform::Record& record, const Field& field,
                                      const std::string& typed) {
  const std::string value = platform::upper_ascii(typed);
  // The length is tested first, so value[0] is read only when there is exactly one character. For
  // the choices "YNS", a typed "s" is stored as S, while "YN" is refused although it occurs in the
  // string.
  if (value.size() != 1 || std::string_view(field.choices).find(value[0]) == std::string_view::npos)
    return std::string(field.label) + " must be one of: " + field.choices + ".";
  config::put_byte(record, field.stored, value[0]);
  return std::nullopt;
}

// Colours and numbered choices are stored as integers.
std::optional<std::string> store_number(platform::Record& record, const Field& field,
                                        const std::string& value) {
  // Only digits pass, so a sign, a space or a decimal point is refused and n below cannot be
  // negative.
  std::size_t digits = value.find_first_not_of("0123456789");
  if (value.empty() || digits != std::string::npos)
    return std::string(field.label) + " must be a whole number.";
  // Six digits are enough to tell that a colour is too large, and they keep std::stol from
  // overflowing: 99999999999 is read as 999999 and refused by the limits below.
  long n = std::stol(value.substr(0, 6));
  if (field.kind == FieldKind::Foreground && n > 31)
    return "A text colour is a number from 0 to 31.";
  if (field.kind == FieldKind::Background && n > 15)
    return "A background colour is a number from 0 to 15.";
  // A choice is matched by its typed character and not by n, so "01" is refused although its
  // number is 1.
  if (field.kind == FieldKind::Choice &&
      (value.size() != 1 ||
       std::string_view(field.choices).find(value[0]) == std::string_view::npos))
    return std::string(field.label) + " must be one of: " + field.choices + ".";
  config::put_integer(record, field.stored, static_cast<int>(n));
  return std::nullopt;
}

// A directory is kept with backslashes and a closing backslash (a base path
// may end in a drive's colon instead).
std::optional<std::string> directory_refusal(const Field& field, std::string& value) {
  // The manager's commands take a "/" for a switch.
  value = config::with_backslashes(value);
  // A space is refused wherever it stands inside the value; those around it were already trimmed
  // by ask_new_value.
  if (value.find(' ') != std::string::npos)
    return std::string(field.label) + " may not hold spaces.";
  if (!value.empty() && value[0] == '*')
    return std::string(field.label) +
           " may not begin with *; the manager takes that for an unassigned area.";
  // An empty value stays empty, so that an empty list directory can still mean the files
  // directory. "D:" stays as it is for a base path but becomes "D:\" for any other directory.
  if (!value.empty() && value.back() != '\\' &&
      !(field.kind == FieldKind::BasePath && value.back() == ':'))
    value += '\\';
  return std::nullopt;
}

// Brings a typed text into the form it is stored in; the message when the
// text is refused.
std::optional<std::string> text_refusal(const Field& field, std::string& value) {
  // The value is changed in place, possibly even when it is refused, so the caller passes a copy
  // and stores it only when no message comes back.
  switch (field.kind) {
    case FieldKind::Name:
      if (value.find("  ") != std::string::npos)
        return std::string(field.label) +
               " may not hold two spaces in a row; the manager would cut it there.";
      break;
    case FieldKind::Path:
      if (value.find(' ') != std::string::npos)
        return std::string(field.label) + " may not hold spaces.";
      break;
    case FieldKind::Directory:
    case FieldKind::BasePath:
      return directory_refusal(field, value);
    case FieldKind::ListFileName:
      // Upper-casing comes first, so that the characters checked are the ones that will be stored.
      value = platform::upper_ascii(value);
      // As unsigned char, bytes above 127 reach the check as positive numbers on every platform.
      for (unsigned char c : value)
        if (!config::allowed_in_list_file_name(c))
          return "A list file name may hold letters, digits and . : \\ ! # $ % & ' ( ) - @ ^ _ ` { "
                 "} ~ only.";
      break;
    case FieldKind::Text:  // any text, kept as typed
      break;
    // These kinds do not get here, because store_value hands them to store_flag or store_number.
    case FieldKind::Flag:  // not stored as text
    case FieldKind::Foreground:
    case FieldKind::Background:
    case FieldKind::Choice:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> store_value(platform::Record& record, const Field& field,
                                       const std::string& typed) {
  // The kind sorts the fields by storage: a flag is one byte, colours and numbered choices are
  // integers, and the rest go on as text below the switch. A row's kind must therefore agree with
  // the way its field is stored.
  switch (field.kind) {
    case FieldKind::Flag:
      return store_flag(record, field, typed);
    case FieldKind::Foreground:
    case FieldKind::Background:
    case FieldKind::Choice:
      return store_number(record, field, typed);
    case FieldKind::Name:
    case FieldKind::Text:
    case FieldKind::Path:
    case FieldKind::Directory:
    case FieldKind::BasePath:
    case FieldKind::ListFileName:
      break;
  }
  std::string value = typed;
  if (auto refusal = text_refusal(field, value)) return refusal;
  // The length is measured after the text was brought into its stored form, so an added closing
  // backslash counts: in a field 30 wide, a directory typed with 30 characters and no backslash at
  // its end is refused.
  if (static_cast<int>(value.size()) > field.stored.width) return too_long(field);
  config::put_text(record, field.stored, value);
  return std::nullopt;
}

}  // namespace setup
