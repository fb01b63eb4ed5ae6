// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/config_bytes.h"

#include <stdexcept>

#include "support/temp_dir.h"
#include "version.h"

namespace testing_support {

ConfigBytes::ConfigBytes() : records_(3, std::string(128, ' ')) {
  byte(1, 1, 'Y');
  text(1, 5, std::string(qor::kBannerLine));
  integer(3, 33, 10).background_colour(0).highlight_colour(14).emphasis_colour(15);
  integer(3, 25, 0).uploads_area(0).startup_mode(1).integer(3, 92, 0);
}

ConfigBytes& ConfigBytes::text(int record, int first_byte, const std::string& t) {
  while (static_cast<int>(records_.size()) < record) records_.emplace_back(128, ' ');
  // text(3, 92, ...) writes to records_[2] from offset 91. The text has to end by byte 128, or the
  // record grows and shifts those after it.
  records_[static_cast<std::size_t>(record - 1)].replace(static_cast<std::size_t>(first_byte - 1),
                                                         t.size(), t);
  return *this;
}

ConfigBytes& ConfigBytes::byte(int record, int position, char value) {
  return text(record, position, std::string(1, value));
}

ConfigBytes& ConfigBytes::integer(int record, int first_byte, std::int32_t value) {
  // Low byte first; going through unsigned gives negative values their two's complement bytes: -2
  // becomes FE FF FF FF.
  std::uint32_t v = static_cast<std::uint32_t>(value);
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  return text(record, first_byte, b);
}

ConfigBytes& ConfigBytes::area(const std::string& files_dir, const std::string& list_dir,
                               const std::string& list_file, const std::string& name,
                               char all_files, char placement) {
  // Offsets count from 0 here, unlike in text().
  std::string r(128, ' ');
  r.replace(0, files_dir.size(), files_dir);
  r.replace(35, list_dir.size(), list_dir);
  r.replace(70, list_file.size(), list_file);
  r.replace(82, name.size(), name);
  r[126] = all_files;
  r[127] = placement;
  return raw_area(r);
}

ConfigBytes& ConfigBytes::raw_area(const std::string& record128) {
  if (record128.size() != 128) throw std::logic_error("an area record has 128 bytes");
  records_.push_back(record128);
  // The first three records are not areas. After area_count() the given number stays, even if it
  // differs from the areas added.
  if (!explicit_count_) integer(3, 92, static_cast<std::int32_t>(records_.size() - 3));
  return *this;
}

ConfigBytes& ConfigBytes::area_count(std::int32_t n) {
  explicit_count_ = true;
  return integer(3, 92, n);
}

std::string ConfigBytes::bytes() const {
  std::string out;
  for (const std::string& r : records_) out += r;
  return out;
}

void ConfigBytes::write(const std::string& path) const {
  write_file(path, bytes());
}

std::string tag_file(std::vector<std::string> in_use, int spacing, int padding) {
  in_use.resize(10, "*** NOT USED ***");
  in_use.push_back(std::to_string(spacing));
  in_use.push_back(std::to_string(padding));
  return crlf(in_use);
}

}  // namespace testing_support
