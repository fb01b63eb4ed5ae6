#pragma once
// What the setup program edits: QORMGR.DAT as raw records (so every byte the
// manager does not read stays as it was, and an unchanged configuration is
// saved byte for byte), and the tags and trap files.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace setup {

enum class FieldKind {
  Flag,          // one character out of `choices`
  Name,          // text; two spaces in a row are refused (the manager would cut there)
  Text,          // any text, all characters kept (shell command, menu file name)
  Path,          // a file name with path, no spaces
  Directory,     // a directory, no spaces; a closing separator is added
  BasePath,      // like a directory, or a drive alone ("D:")
  ListFileName,  // the characters a list file name may hold; small letters become capitals
  Foreground,    // colour 0 to 31
  Background,    // colour 0 to 15
  Choice,        // a whole number out of `choices` digits
};

struct Field {
  const char* label;
  const char* help;
  int first_byte;
  int width;
  FieldKind kind;
  const char* choices = "";
};

// The fields of records 1, 2 and 3 and of an area record.
extern const std::vector<Field> kProgramFields;
extern const std::vector<Field> kOperatorFields;
extern const std::vector<Field> kWorkingFields;
extern const std::vector<Field> kAreaFields;

// The value of a field as the setup shows it.
std::string shown_value(const platform::Record& record, const Field& field);

// Checks and stores a typed value; returns the message when it is refused.
std::optional<std::string> store_value(platform::Record& record, const Field& field,
                                       const std::string& typed);

struct SetupData {
  std::array<platform::Record, 3> head{};  // records 1 to 3
  std::vector<platform::Record> areas;     // records 4 on, in record order
  std::string tail;                        // bytes after the last area record, kept
  std::array<std::string, 10> tags;
  int tag_spacing = 1;
  int name_padding = 0;
  std::array<std::string, 10> traps;
  bool is_new = false;

  platform::Record& record(int n) { return head[static_cast<std::size_t>(n - 1)]; }
};

// Loads the board in `directory` (a missing or empty QORMGR.DAT gives the defaults).
SetupData load_setup(const std::string& directory);
// Writes QORMGR.DAT (setup done, banner copy), QORMGR.TAG and QORMGR.TRP, each safely.
void save_setup(const std::string& directory, const SetupData& data);

// The base path as the manager reads it.
std::string base_path(const SetupData& data);

// The first area that the manager would take for a blank record although it
// holds settings (its files directory is empty): 0 when there is none.
int area_without_directory(const SetupData& data);

platform::Record new_area_record();
platform::Record unassigned_area_record();

}  // namespace setup
