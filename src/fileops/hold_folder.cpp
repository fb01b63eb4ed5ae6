// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/hold_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "config/area_list.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/line_store.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/sha256.h"
#include "platform/text_file.h"

namespace fileops {

namespace {

constexpr const char* kCopyName = ".qormgr-hold.tmp";

std::string base_name(const std::string& host_path) {
  const std::size_t slash = host_path.find_last_of('/');
  return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

// Whether the name can stand in the hold folder's descriptions file as an
// entry's name: no control byte (a line end would make a line of its own),
// no blank.
bool fit_for_an_entry(std::string_view name) {
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u == 127) return false;
  }
  return !name.empty();
}

// The n-th name of the manager's own: H and seven digits, the file's extension.
std::string own_name(const std::string& name, int n) {
  std::string ext;
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
    for (char c : name.substr(dot + 1, 3))
      if (std::isalnum(static_cast<unsigned char>(c))) ext += c;
  char digits[16];
  std::snprintf(digits, sizeof digits, "H%07d", n);
  return ext.empty() ? std::string(digits) : std::string(digits) + "." + ext;
}

// A copy of the file in the folder, under kCopyName, on disk with the
// file's time and checked against the file byte for byte.
std::string checked_copy(const std::string& host_path, const std::string& dir) {
  const std::string copy = dir + "/" + kCopyName;
  ::unlink(copy.c_str());  // a leftover of a run that was stopped
  std::error_code ec;
  std::filesystem::copy_file(host_path, copy, ec);
  if (!ec) std::filesystem::last_write_time(copy, std::filesystem::last_write_time(host_path), ec);
  if (ec) {
    ::unlink(copy.c_str());
    platform::throw_errno(ec.value(), copy);
  }
  const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || platform::sha256_of_file(copy) != platform::sha256_of_file(host_path)) {
    ::unlink(copy.c_str());
    throw platform::DosError(platform::code::kDeviceIo, copy);
  }
  return copy;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void add_entry(const HoldFolder& hold, const std::string& line) {
  const std::string host = hold.host_dir + "/FILES.BBS";
  descriptions::LineStore store;
  platform::LineEnds ends = platform::LineEnds::CrLf;
  platform::FileIdentity read_from;
  if (platform::file_is_there(host)) {
    read_from = platform::identity_of(host);
    ends = store.append_file(host);
  }
  store.append(line);
  descriptions::write_descriptions(host, store.lines, ends, read_from);
}

}  // namespace

HoldFolder hold_folder(const std::string& hold_dir, const std::string& base_path) {
  std::string dos = hold_dir.empty() ? std::string("HOLD\\") : hold_dir;
  if (dos.back() != '\\') dos += '\\';
  const std::string full = config::full_path(dos, base_path);
  std::string host = platform::resolve(full);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return {full, host};
}

namespace {

// The line the hold folder's FILES.BBS gets for a held file.
std::string held_entry(const std::string& name, std::time_t when, const std::string& from,
                       const std::string& reason) {
  std::tm day{};
  ::localtime_r(&when, &day);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &day);
  return name + " held " + date + " from " + from + ": " + reason;
}

}  // namespace

bool move_file_to(const std::string& from, const std::string& to) {
  int err = platform::rename_no_replace(from, to);
  if (err == 0) return true;
  if (err == EEXIST) return false;
  if (err != EXDEV) platform::throw_errno(err, from);
  const std::string copy = checked_copy(from, folder_of(to));
  err = platform::rename_no_replace(copy, to);
  if (err != 0) {
    ::unlink(copy.c_str());
    if (err == EEXIST) return false;
    platform::throw_errno(err, to);
  }
  if (::unlink(from.c_str()) != 0) {
    // The file stays where it was: its copy goes again.
    err = errno;
    ::unlink(to.c_str());
    platform::throw_errno(err, from);
  }
  return true;
}

std::string hold_file(const HoldFolder& hold, const std::string& host_path, const std::string& from,
                      const std::string& reason, std::time_t now) {
  std::error_code ec;
  std::filesystem::create_directories(hold.host_dir, ec);
  if (ec) platform::throw_errno(ec.value(), hold.dos_dir);
  const std::string name = base_name(host_path);
  std::string placed;
  for (int n = 0; n < 10000000 && placed.empty(); ++n) {
    if (n == 0 && !fit_for_an_entry(name)) continue;
    const std::string candidate = n == 0 ? name : own_name(name, n);
    if (move_file_to(host_path, hold.host_dir + "/" + candidate)) placed = candidate;
  }
  if (placed.empty()) throw platform::DosError(platform::code::kAccessError, hold.dos_dir);
  add_entry(hold, held_entry(placed, now, from, reason));
  return placed;
}

}  // namespace fileops
