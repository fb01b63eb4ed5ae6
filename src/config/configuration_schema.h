// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of QORMGR.DAT, field by field: which record holds a field, its
// first byte (counted from 1 within the record), its width and how it is
// stored. Every reader and writer of the file goes through these names; no
// other code knows a byte position.
//
// Records are 128 bytes. Record 1 holds the program settings, record 2 the
// operator, record 3 the working settings; records 4 on are the area records,
// as many as record 3's area record count says. Bytes no field names belong
// to the setup program and are kept as they are.

#include <string_view>

#include "platform/record_file.h"

namespace config {

enum class DatRecord {
  ProgramSettings = 1,
  Operator = 2,
  WorkingSettings = 3,
  Area = 4,  // every area record, record 4 on
};

enum class StoredAs {
  Byte,     // one character
  Text,     // left-aligned, filled with spaces
  Integer,  // 4-byte two's complement, least significant byte first
};

struct DatField {
  DatRecord record;
  int first_byte;
  int width;
  StoredAs kind;
};

namespace dat {

// Record 1: program settings.
inline constexpr DatField kSetupDone{DatRecord::ProgramSettings, 1, 1, StoredAs::Byte};
inline constexpr DatField kAreaOrder{DatRecord::ProgramSettings, 2, 1, StoredAs::Byte};
inline constexpr DatField kCommentDisplay{DatRecord::ProgramSettings, 3, 1, StoredAs::Byte};
inline constexpr DatField kAlignedDescriptions{DatRecord::ProgramSettings, 4, 1, StoredAs::Byte};
inline constexpr DatField kBannerCopy{DatRecord::ProgramSettings, 5, 80, StoredAs::Text};
inline constexpr DatField kAllFilesList{DatRecord::ProgramSettings, 85, 28, StoredAs::Text};
inline constexpr DatField kShellCommand{DatRecord::ProgramSettings, 113, 15, StoredAs::Text};

// Record 2: operator.
inline constexpr DatField kBoardName{DatRecord::Operator, 1, 80, StoredAs::Text};
inline constexpr DatField kSysopName{DatRecord::Operator, 81, 47, StoredAs::Text};

// Record 3: working settings.
inline constexpr DatField kMenuFileName{DatRecord::WorkingSettings, 9, 12, StoredAs::Text};
inline constexpr DatField kLastActiveArea{DatRecord::WorkingSettings, 25, 4, StoredAs::Integer};
inline constexpr DatField kUploadsArea{DatRecord::WorkingSettings, 29, 4, StoredAs::Integer};
inline constexpr DatField kTextColour{DatRecord::WorkingSettings, 33, 4, StoredAs::Integer};
inline constexpr DatField kBackgroundColour{DatRecord::WorkingSettings, 37, 4, StoredAs::Integer};
inline constexpr DatField kHighlightColour{DatRecord::WorkingSettings, 41, 4, StoredAs::Integer};
inline constexpr DatField kEmphasisColour{DatRecord::WorkingSettings, 45, 4, StoredAs::Integer};
inline constexpr DatField kStartupAreaMode{DatRecord::WorkingSettings, 53, 4, StoredAs::Integer};
inline constexpr DatField kBasePath{DatRecord::WorkingSettings, 57, 35, StoredAs::Text};
inline constexpr DatField kAreaRecordCount{DatRecord::WorkingSettings, 92, 4, StoredAs::Integer};

// Area records. Byte 1 (the files directory's first) also tells an
// unassigned area ("*") and a blank record (a space).
inline constexpr DatField kFilesDirectory{DatRecord::Area, 1, 35, StoredAs::Text};
inline constexpr DatField kListDirectory{DatRecord::Area, 36, 35, StoredAs::Text};
inline constexpr DatField kListFileName{DatRecord::Area, 71, 12, StoredAs::Text};
inline constexpr DatField kAreaName{DatRecord::Area, 83, 44, StoredAs::Text};
inline constexpr DatField kAllFilesFlag{DatRecord::Area, 127, 1, StoredAs::Byte};
inline constexpr DatField kPlacement{DatRecord::Area, 128, 1, StoredAs::Byte};
// An unassigned area written whole: "* Not Assigned *" and spaces.
inline constexpr DatField kWholeArea{DatRecord::Area, 1, 128, StoredAs::Text};

inline constexpr DatField kAll[] = {
    kSetupDone,      kAreaOrder,       kCommentDisplay, kAlignedDescriptions, kBannerCopy,
    kAllFilesList,   kShellCommand,    kBoardName,      kSysopName,           kMenuFileName,
    kLastActiveArea, kUploadsArea,     kTextColour,     kBackgroundColour,    kHighlightColour,
    kEmphasisColour, kStartupAreaMode, kBasePath,       kAreaRecordCount,     kFilesDirectory,
    kListDirectory,  kListFileName,    kAreaName,       kAllFilesFlag,        kPlacement,
};

}  // namespace dat

// The field's bytes as stored.
std::string_view field_bytes(const platform::Record& record, const DatField& field);
char byte_at(const platform::Record& record, const DatField& field);
int integer_at(const platform::Record& record, const DatField& field);

// A text longer than the field is cut; a shorter one is filled with spaces.
void put_text(platform::Record& record, const DatField& field, std::string_view text);
void put_byte(platform::Record& record, const DatField& field, char value);
void put_integer(platform::Record& record, const DatField& field, int value);

}  // namespace config
