// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/files_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileops/listing.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"

namespace batch {

namespace {

// The name and extension columns of a DIR line.
std::string listing_columns(const platform::DosName& dos) {
  // Cutting to 8 and 3 keeps the padding counts from going below zero. READ.ME becomes READ, four
  // blanks, a separating blank, ME and one blank: twelve columns.
  std::string base = dos.base.substr(0, 8), ext = dos.ext.substr(0, 3);
  return base + std::string(8 - base.size(), ' ') + " " + ext + std::string(3 - ext.size(), ' ');
}

}  // namespace

FilesDirectory::FilesDirectory(const std::string& host_dir) {
  const int dir_fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    // A folder that is not there holds no files; one that cannot be read
    // (no read permission, an I/O error) is no empty folder.
    if (errno == ENOENT || errno == ENOTDIR) return;
    platform::throw_errno(errno, host_dir);
  }
  platform::visit_dos_view(host_dir, [&](const platform::DosEntry& e) {
    entries_.push_back(e);
    struct stat st;
    if (::fstatat(dir_fd, e.host_name.c_str(), &st, 0) != 0) return;
    const bool regular = S_ISREG(st.st_mode);
    if (!regular && !S_ISDIR(st.st_mode)) return;
    const std::string columns = listing_columns(e.dos);
    if (!fileops::skipped_listing_line(columns))
      listed_.push_back(fileops::name_of_listing_line(columns));
    if (!regular) return;
    host_names_.insert(platform::upper_ascii(e.host_name));
    short_names_.insert(e.dos.text());
  });
  ::close(dir_fd);
}

bool FilesDirectory::has_file(std::string_view typed_name) const {
  // Tried first because it reaches long host names whole; the parsed DOS form is looked up only
  // when this fails.
  if (host_names_.count(platform::upper_ascii(typed_name))) return true;
  const platform::DosName typed = platform::parse_typed_name(typed_name);
  return !typed.base.empty() && short_names_.count(typed.text());
}

}  // namespace batch
