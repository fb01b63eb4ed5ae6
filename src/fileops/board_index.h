// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sizes of the files in the board's files directories and the names its
// descriptions files list, kept between runs in a file of the manager's own
// in the board's folder, so that a duplicate check on a large board costs one
// look at each directory and each descriptions file rather than reading them: a directory whose
// device, inode, modification and change times are as they were holds the same names, and is not
// listed again. (A file rewritten in place under its name leaves its directory as it was: its old
// size is taken until the directory changes, and the worst that can come of
// it is a duplicate not seen.)

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fileops {

inline constexpr std::string_view kBoardIndexFile = ".qormgr-index";

class BoardIndex {
 public:
  struct File {
    std::string host_name;
    std::string listed;  // its DOS name as DIR lists it
    off_t size = 0;
  };

  // Reads the kept sizes at `path` (none when it is missing or unreadable).
  explicit BoardIndex(std::string path);

  // The regular files of the host directory (none when it cannot be listed).
  const std::vector<File>& files_of(const std::string& host_dir);
  // The same, looked at now and not kept (a folder that changes at each run).
  static std::vector<File> list_directory(const std::string& host_dir);

  // The names (dos_name_key's) that the descriptions file at `host_path`
  // lists, as `read` gives them, sorted and each once; kept like the sizes, and read again only
  // when the file's device, inode, size or times changed.
  using NamesReader = std::function<std::vector<std::string>()>;
  const std::vector<std::string>& names_of(const std::string& host_path, const NamesReader& read);

  // Writes the sizes back when a directory was listed anew; a file that
  // cannot be written is passed over (the next run lists again).
  void save() noexcept;

 private:
  struct Dir {
    dev_t dev = 0;
    ino_t ino = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    std::vector<File> files;
    bool keepable = true;  // no name that the file's lines cannot hold
  };
  struct Listed {
    dev_t dev = 0;
    ino_t ino = 0;
    long long size = -1, mtime_ns = 0, ctime_ns = 0;
    std::vector<std::string> names;
    bool keepable = true;
  };
  std::string path_;
  std::map<std::string, Dir> dirs_;
  std::map<std::string, Listed> lists_;
  bool changed_ = false;
};

}  // namespace fileops
