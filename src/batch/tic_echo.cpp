// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/tic_echo.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "archives/file_crc.h"
#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/sha256.h"

namespace batch {

namespace {

// Finds and tests what a TIC refers to. inbound_host() and tic_files_in() give a run its list of
// TICs; for each one the echo, the password and the files are then looked up in the settings and
// folders, with nothing kept between calls. File lookups use lstat, so links are not taken for
// files. Passwords are compared here over the longer of the two lengths, differences being
// gathered without an early exit, so the time taken does not show where they first differ.
bool equal_in_constant_time(std::string_view a, std::string_view b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff = static_cast<unsigned char>(diff | (x ^ y));
  }
  return diff == 0;
}

// Gives lower-case digits, 0xA7 as "a7", which is why password_right() lower-cases the setting's
// hex before comparing.
std::string hex_of(const std::array<std::uint8_t, 32>& digest) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : digest) s += digits[b >> 4], s += digits[b & 15];
  return s;
}

// A DOS wildcard (* and ?, the extension apart) against a DOS name, any case.
bool wildcard_matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    // Tries each length for the star, from nothing up to the whole rest of the name. The dot is an
    // ordinary character here: NEWS.* matches NEWS.ZIP but not NEWS.
    for (std::size_t k = 0; k <= name.size(); ++k)
      if (wildcard_matches(pattern.substr(1), name.substr(k))) return true;
    return false;
  }
  // A "?" needs a character to stand for, so A?.ZIP does not match A.ZIP.
  if (name.empty()) return false;
  if (pattern.front() != '?' &&
      platform::upper_ascii(pattern.front()) != platform::upper_ascii(name.front()))
    return false;
  return wildcard_matches(pattern.substr(1), name.substr(1));
}

}  // namespace

std::string printable(std::string_view text) {
  // Cut to 200 bytes so that a long field cannot swamp a report line.
  return fileops::printable_host_name(text).substr(0, 200);
}

std::optional<int> echo_area(const config::Board& board, const std::string& tag) {
  for (const auto& [echo, area] : board.settings.tic_areas) {
    if (platform::upper_ascii(echo) != platform::upper_ascii(tag)) continue;
    try {
      // A setting that fails to resolve or names several areas is passed over, and the search goes
      // on to the next one with the same tag.
      const std::vector<int> chosen = chosen_areas(board, {area}, false);
      if (chosen.size() == 1) return chosen.front();
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

bool password_right(const config::BoardSettings& settings, const fileops::TicFile& tic) {
  for (const auto& [address, password] : settings.tic_passwords) {
    // The first setting for the sender's address decides; later ones for it are not looked at.
    if (platform::upper_ascii(address) != platform::upper_ascii(tic.from)) continue;
    constexpr std::string_view kHashed = "sha256:";
    // The hash is taken of the password just as the TIC gives it, so its case counts here, unlike
    // in the plain form below.
    if (password.size() > kHashed.size() &&
        platform::lower_ascii(password.substr(0, kHashed.size())) == kHashed)
      return equal_in_constant_time(platform::lower_ascii(password.substr(kHashed.size())),
                                    hex_of(platform::sha256(tic.pw)));
    // Passwords of the network's programs are given in any case.
    return equal_in_constant_time(platform::upper_ascii(password), platform::upper_ascii(tic.pw));
  }
  return true;
}

std::optional<std::string> file_in(const std::string& host_dir, const std::string& name) {
  std::optional<std::string> found;
  // A folder that cannot be opened gives the same answer as one without the file.
  DIR* d = ::opendir(host_dir.c_str());
  if (!d) return found;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
    struct stat st;
    const std::string path = host_dir + "/" + e->d_name;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The exact name before one in another case.
    if (!found || e->d_name == name) found = e->d_name;
  }
  ::closedir(d);
  return found;
}

std::string hex8(std::uint32_t value) {
  char s[16];
  // Eight digits with leading zeros: 0x1A2B gives 00001A2B.
  std::snprintf(s, sizeof s, "%08X", value);
  return s;
}

bool matches(const fileops::TicFile& tic, const std::string& host_path) {
  struct stat st;
  if (::lstat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (tic.size && static_cast<std::uint64_t>(st.st_size) != *tic.size) return false;
  try {
    // A file that cannot be read for its CRC counts as no match.
    return !tic.crc || archives::crc32_of_file(host_path) == *tic.crc;
  } catch (const platform::DosError&) {
    return false;
  }
}

std::vector<std::string> replaced_files(const std::string& host_dir,
                                        const std::vector<std::string>& patterns) {
  std::vector<std::string> found;
  if (patterns.empty()) return found;
  platform::visit_dos_view(host_dir, [&](const platform::DosEntry& e) {
    if (e.is_directory) return;
    const std::string dos = e.dos.text();
    for (const std::string& p : patterns)
      if (wildcard_matches(p, dos) || wildcard_matches(p, e.host_name)) {
        // Added once, however many of the patterns match it.
        found.push_back(e.host_name);
        return;
      }
  });
  return found;
}

std::string listed_name_of(const std::string& host_name) {
  // A name that has a DOS form is listed under it; another gets the one short_name() derives.
  if (const std::optional<platform::DosName> form = platform::short_form(host_name))
    return fileops::listed_name(*form);
  return fileops::listed_name(platform::short_name(host_name));
}

std::optional<std::string> inbound_host(const config::Board& board, const Reporter& report) {
  const std::string& set = board.settings.tic_inbound;
  if (set.empty()) {
    report.problem("no inbound folder is set (tic_inbound in .qormgr.ini)");
    return std::nullopt;
  }
  std::string host;
  try {
    if (set.front() == '/') {
      host = set;
    } else {
      std::string dos = set;
      if (dos.back() != '\\') dos += '\\';
      host = platform::resolve(config::full_path(dos, board.cfg.base_path));
    }
  } catch (const platform::DosError& e) {
    report.problem("the inbound folder " + set + " cannot be reached: " + e.coded());
    return std::nullopt;
  }
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  struct stat st;
  // stat follows links, so the inbound folder itself may be one, unlike the files in it.
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    report.problem("the inbound folder " + set + " does not exist");
    return std::nullopt;
  }
  return host;
}

std::vector<std::string> tic_files_in(const std::string& host_dir) {
  std::vector<std::string> tics;
  DIR* d = ::opendir(host_dir.c_str());
  // Thrown, not returned as an empty list, so that the caller can tell an unreadable folder from
  // one with no TICs.
  if (!d) platform::throw_errno(errno, host_dir);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // Five characters at least, so A.TIC is taken and a file named just .TIC is not.
    if (name.size() < 5 || platform::upper_ascii(name.substr(name.size() - 4)) != ".TIC") continue;
    struct stat st;
    if (::lstat((host_dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      tics.push_back(name);
  }
  ::closedir(d);
  // readdir gives no fixed order. The sort is by byte value, so B.TIC comes before a.TIC.
  std::sort(tics.begin(), tics.end());
  return tics;
}

}  // namespace batch
