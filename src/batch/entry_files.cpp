// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/entry_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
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

// Whether a typed name is the DOS name it stands for: no small letters, at
// most eight characters before its first dot and one to three after it.
bool own_dos_name(std::string_view typed) {
  if (std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  std::size_t dot = typed.find('.');
  if (dot == std::string_view::npos) return typed.size() <= 8;
  const std::size_t ext = typed.size() - dot - 1;
  return dot <= 8 && ext >= 1 && ext <= 3;
}

// The DOS name a typed name stands for, as DOS parses it: up to eight
// characters before the first dot and three after it, upper-cased.
void dos_name_of(std::string_view typed, std::string& key) {
  key.clear();
  std::size_t dot = typed.find('.');
  for (char c : typed.substr(0, std::min<std::size_t>(dot, 8))) key += platform::upper_ascii(c);
  if (dot == std::string_view::npos) return;
  std::string_view ext = typed.substr(dot + 1, 3);
  if (ext.empty()) return;
  key += '.';
  for (char c : ext) key += platform::upper_ascii(c);
}

}  // namespace

EntryFiles::EntryFiles(std::string host_dir) : dir_(std::move(host_dir)) {
  fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The names are read once, so that only the files that are there are
  // looked at: a stat of a missing name costs as much as one of a file.
  if (DIR* dir = ::fdopendir(::dup(fd_))) {
    while (dirent* d = ::readdir(dir))
      if (usable(d->d_name)) host_names_.emplace(d->d_name);
    ::closedir(dir);
  }
}

EntryFiles::~EntryFiles() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<FileFacts> EntryFiles::stat_host(const std::string& host_name) const {
  struct stat st;
  if (::fstatat(fd_, host_name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileFacts{st.st_size, st.st_mtime, host_name};
}

std::optional<FileFacts> EntryFiles::facts(std::string_view name) {
  if (fd_ < 0) return std::nullopt;
  // Nearly every entry names its file exactly (only usable names were
  // kept). The directory's DOS names are made only when one does not.
  if (host_names_.find(name) != host_names_.end())
    if (auto facts = stat_host(std::string(name))) return facts;
  if (!usable(name)) return std::nullopt;
  if (!dos_names_read_) {
    dos_names_read_ = true;
    // Of host names that share a DOS name, the first in host-name order
    // answers to it, as in the directory's DOS view.
    std::vector<std::string_view> sorted(host_names_.begin(), host_names_.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::string_view host : sorted) {
      std::string dos = platform::short_name(host).text();
      any_alias_ = any_alias_ || dos != host;
      host_of_dos_.emplace(std::move(dos), std::string(host));
    }
  }
  // Where every host name is its own DOS name, a name that is its own DOS
  // name was looked up already.
  if (!any_alias_ && own_dos_name(name)) return std::nullopt;
  dos_name_of(name, key_);
  auto it = host_of_dos_.find(std::string_view(key_));
  if (it == host_of_dos_.end()) return std::nullopt;
  return stat_host(it->second);
}

}  // namespace batch
