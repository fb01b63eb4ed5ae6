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

  // The fields by name: the layout of QORMGR.DAT written down once more, on
  // its own, so that the tests check the manager's reading against it.
  // Record 1: program settings.
  ConfigBytes& setup_flag(char c) { return byte(1, 1, c); }
  ConfigBytes& area_order(char c) { return byte(1, 2, c); }
  ConfigBytes& comment_display(char c) { return byte(1, 3, c); }
  ConfigBytes& aligned_descriptions(char c) { return byte(1, 4, c); }
  ConfigBytes& banner(const std::string& s) { return text(1, 5, s); }
  ConfigBytes& all_files_list(const std::string& s) { return text(1, 85, s); }
  ConfigBytes& shell_command(const std::string& s) { return text(1, 113, s); }
  // Record 2: operator.
  ConfigBytes& board_name(const std::string& s) { return text(2, 1, s); }
  ConfigBytes& sysop_name(const std::string& s) { return text(2, 81, s); }
  // Record 3: working settings.
  ConfigBytes& menu_file(const std::string& s) { return text(3, 9, s); }
  ConfigBytes& last_active_area(std::int32_t n) { return integer(3, 25, n); }
  ConfigBytes& uploads_area(std::int32_t n) { return integer(3, 29, n); }
  ConfigBytes& text_colour(std::int32_t n) { return integer(3, 33, n); }
  ConfigBytes& background_colour(std::int32_t n) { return integer(3, 37, n); }
  ConfigBytes& highlight_colour(std::int32_t n) { return integer(3, 41, n); }
  ConfigBytes& emphasis_colour(std::int32_t n) { return integer(3, 45, n); }
  ConfigBytes& startup_mode(std::int32_t n) { return integer(3, 53, n); }
  ConfigBytes& base_path(const std::string& s) { return text(3, 57, s); }

  // Any bytes, for those no field holds. Record numbers and byte positions
  // count from 1, as in the file layout.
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
