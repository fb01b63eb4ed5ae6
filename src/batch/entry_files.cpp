#include "batch/entry_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "descriptions/entry.h"
#include "platform/dos_names.h"

namespace batch {

namespace {

// A name field that could reach outside the directory, a hidden host name
// (DOS reaches none) or one the host cannot hold names no file.
bool usable(std::string_view name) {
  if (name.empty() || platform::is_hidden(name) || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || static_cast<unsigned char>(c) < 32; });
}

}  // namespace

EntryFiles::EntryFiles(std::string host_dir) : dir_(std::move(host_dir)) {
  fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

EntryFiles::~EntryFiles() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<FileFacts> EntryFiles::stat_host(const std::string& host_name) const {
  struct stat st;
  if (::fstatat(fd_, host_name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileFacts{st.st_size, st.st_mtime};
}

std::optional<FileFacts> EntryFiles::facts(std::string_view name) {
  if (fd_ < 0 || !usable(name)) return std::nullopt;
  // Nearly every entry names its file exactly: one stat. The directory's DOS
  // names are read only when one does not.
  if (auto exact = stat_host(std::string(name))) return exact;
  if (!names_read_) {
    names_read_ = true;
    platform::visit_dos_view(dir_, [&](const platform::DosEntry& e) {
      if (!e.is_directory) host_of_dos_.emplace(e.dos.text(), e.host_name);
    });
  }
  auto it = host_of_dos_.find(descriptions::upper_typed(name));
  if (it == host_of_dos_.end()) return std::nullopt;
  return stat_host(it->second);
}

}  // namespace batch
