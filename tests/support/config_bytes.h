// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QORMGR.DAT fixtures built byte by byte, independently of the manager's own writer.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// QORMGR.TAG's bytes: the tags in use in the first slots, "*** NOT USED ***"
// in the rest of the ten, then the tag spacing and the name padding.
std::string tag_file(std::vector<std::string> in_use, int spacing = 1, int padding = 3);

class ConfigBytes {
 public:
  // Records 1 to 3 filled with spaces, setup done, the manager's banner.
  ConfigBytes();

  // Record numbers and byte positions count from 1, as in the file layout.
  ConfigBytes& text(int record, int first_byte, const std::string& text);
  ConfigBytes& byte(int record, int position, char value);
  ConfigBytes& integer(int record, int first_byte, std::int32_t value);
  // Appends an area record (record 4, 5, ...) and sets the area record count.
  ConfigBytes& area(const std::string& files_dir, const std::string& list_dir,
                    const std::string& list_file, const std::string& name, char all_files = 'Y',
                    char placement = 'A');
  ConfigBytes& raw_area(const std::string& record128);
  ConfigBytes& area_count(std::int32_t n);

  std::string bytes() const;
  void write(const std::string& path) const;

 private:
  std::vector<std::string> records_;
  bool explicit_count_ = false;
};

}  // namespace testing_support
