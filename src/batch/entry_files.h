// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host files an area's entries name, looked up in its files directory
// as the manager finds them: the name as written, else the file whose DOS
// name it is (any case, or a long host name's short name).

#include <sys/types.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace batch {

struct FileFacts {
  off_t size = 0;
  std::time_t modified = 0;
  std::string host_name;  // the file's name on the host
};

class EntryFiles {
 public:
  // host_dir: the area's files directory on the host. A directory that does
  // not exist holds no files.
  explicit EntryFiles(std::string host_dir);
  ~EntryFiles();
  EntryFiles(const EntryFiles&) = delete;
  EntryFiles& operator=(const EntryFiles&) = delete;

  bool directory_exists() const { return fd_ >= 0; }

  // The regular file an entry's name field names, or nothing when there is none.
  std::optional<FileFacts> facts(std::string_view name);

 private:
  std::optional<FileFacts> stat_host(const std::string& host_name) const;

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::string dir_;
  int fd_ = -1;
  std::unordered_set<std::string, NameHash, std::equal_to<>> host_names_;
  bool dos_names_read_ = false;
  bool any_alias_ = false;  // a host name whose DOS name is another
  std::map<std::string, std::string, std::less<>> host_of_dos_;  // DOS name -> first host name
  std::string key_;                                              // room for the DOS name looked up
};

}  // namespace batch
