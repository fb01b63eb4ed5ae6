// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the setup program edits, field by field: the QORMGR.DAT field
// each one is, and the checks that keep it readable by the manager.

#include <optional>
#include <string>
#include <vector>

#include "config/configuration_schema.h"
#include "platform/record_file.h"

namespace setup {

enum class FieldKind {
  Flag,          // one character out of `choices`
  Name,          // text; two spaces in a row are refused (the manager would cut there)
  Text,          // any text, all characters kept (shell command, menu file name)
  Path,          // a file name with path, no spaces
  Directory,     // a directory, no spaces; "/" becomes "\" and a closing "\" is added
  BasePath,      // like a directory, or a drive alone ("D:")
  ListFileName,  // the characters a list file name may hold; small letters become capitals
  Foreground,    // colour 0 to 31
  Background,    // colour 0 to 15
  Choice,        // a whole number out of `choices` digits
};

struct Field {
  const char* label;
  const char* help;
  config::DatField stored;
  FieldKind kind;
  const char* choices = "";
  const char* when_empty = nullptr;  // what the screen shows for an empty value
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

}  // namespace setup
