// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration_writer.h"

#include <algorithm>

#include "version.h"

namespace config {

namespace {

// Turns settings and areas into the records of the configuration file. A Configuration and a list
// of AreaRecord values go into configuration_records, which fills the head records field by field
// and adds a record for each area it takes; write_configuration hands the result to its overload
// for records. Every record starts as spaces, so a field that nothing is put into reads as blank.
platform::Record blank_record() {
  platform::Record r;
  r.fill(' ');
  return r;
}

char yes_no(bool yes) {
  return yes ? 'Y' : 'N';
}

}  // namespace

// Fields not set here keep the defaults that Configuration gives them.
Configuration standard_configuration() {
  Configuration c;
  c.area_order = AreaOrder::AssignedByName;
  c.comment_display = 'F';
  c.aligned_descriptions = 'Y';
  c.all_files_list = "ALLFILES.TXT";
  c.shell_command = "COMMAND";
  c.menu_file_name = "FILES.BBS";
  c.startup_area = StartupArea::LastActive;
  return c;
}

ConfigurationRecords configuration_records(const Configuration& c,
                                           const std::vector<AreaRecord>& areas) {
  ConfigurationRecords records;
  records.head.fill(blank_record());

  platform::Record& r1 = records.record(DatRecord::ProgramSettings);
  // An unfinished setup is marked by a space, not 'N', so yes_no does not serve here.
  put_byte(r1, dat::kSetupDone, c.setup_done ? 'Y' : ' ');
  put_byte(r1, dat::kAreaOrder, area_order_flag(c.area_order));
  put_byte(r1, dat::kCommentDisplay, c.comment_display);
  put_byte(r1, dat::kAlignedDescriptions, c.aligned_descriptions);
  put_text(r1, dat::kAllFilesList, c.all_files_list);
  put_text(r1, dat::kShellCommand, c.shell_command);

  platform::Record& r2 = records.record(DatRecord::Operator);
  put_text(r2, dat::kBoardName, c.board_name);
  put_text(r2, dat::kSysopName, c.sysop_name);

  platform::Record& r3 = records.record(DatRecord::WorkingSettings);
  put_text(r3, dat::kMenuFileName, c.menu_file_name);
  put_integer(r3, dat::kLastActiveArea, c.last_active_area);
  put_integer(r3, dat::kUploadsArea, c.uploads_area);
  put_integer(r3, dat::kTextColour, c.text_colour);
  put_integer(r3, dat::kBackgroundColour, c.background_colour);
  put_integer(r3, dat::kHighlightColour, c.highlight_colour);
  put_integer(r3, dat::kEmphasisColour, c.emphasis_colour);
  put_integer(r3, dat::kStartupAreaMode, startup_area_mode(c.startup_area));
  put_text(r3, dat::kBasePath, c.base_path);

  // Areas past kMaxAreas are left out, and the count stored below is of the records really added:
  // three areas within the limit give three records and a count of 3.
  std::size_t count = std::min<std::size_t>(areas.size(), kMaxAreas);
  for (std::size_t k = 0; k < count; ++k) records.areas.push_back(area_record(areas[k]));
  put_integer(r3, dat::kAreaRecordCount, static_cast<int>(count));
  return records;
}

platform::Record area_record(const AreaRecord& a) {
  platform::Record r = blank_record();
  // The mark stands for the whole record, so the return comes before the other fields: whatever
  // they still hold in an unassigned area is not written.
  if (a.unassigned) {
    put_text(r, dat::kWholeArea, kUnassigned);
    return r;
  }
  put_text(r, dat::kFilesDirectory, a.files_directory);
  put_text(r, dat::kListDirectory, a.list_directory);
  put_text(r, dat::kListFileName, a.list_file_name);
  put_text(r, dat::kAreaName, a.name);
  put_byte(r, dat::kAllFilesFlag, yes_no(a.in_all_files_list));
  put_byte(r, dat::kPlacement, a.placement);
  return r;
}

void write_configuration(const std::string& host_path, const Configuration& c,
                         const std::vector<AreaRecord>& areas) {
  write_configuration(host_path, configuration_records(c, areas));
}

}  // namespace config
