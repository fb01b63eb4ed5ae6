// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sizes of the files in the board's files directories and the names its
// descriptions files list, kept between runs in a file of the manager's own
// in the board's folder, so that a duplicate check on a large board costs one
// look at each directory and each descriptions file rather than reading them:
// a directory whose device, inode, modification and change times are as they
// were holds the same names, and is not listed again; a descriptions file of
// the same device, inode, size and times lists the same names. (A file
// rewritten in place under its name leaves its directory as it was: its old
// size is taken until the directory changes, and the worst that can come of
// it is a duplicate not seen.) What is kept is read only where it is asked
// for, line by line, and written back as it was where nothing changed.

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
    std::string_view host_name;
    std::string_view listed;  // its DOS name as DIR lists it
    off_t size = 0;
  };

  // Reads what is kept at `path` (nothing when it is missing, unreadable or
  // of another form).
  explicit BoardIndex(std::string path);

  // Each regular file of the host directory (none when it cannot be listed)
  // whose size `wanted` takes; the views live as long as the index.
  void visit_files(const std::string& host_dir, const std::function<bool(off_t)>& wanted,
                   const std::function<void(const File&)>& visit);
  // The same, looked at now and not kept (a folder that changes at each run).
  static void visit_directory(const std::string& host_dir,
                              const std::function<void(const File&)>& visit);

  // The names (dos_name_key's) that the descriptions file at `host_path`
  // lists, as `read` gives them, sorted and each once; views that live as
  // long as the index.
  using NamesReader = std::function<std::vector<std::string>()>;
  std::vector<std::string_view> names_of(const std::string& host_path, const NamesReader& read);

  // Writes what is kept back when something was looked at anew; a file that
  // cannot be written is passed over (the next run looks again).
  void save() noexcept;

 private:
  struct Status {
    unsigned long long dev = 0, ino = 0;
    long long size = 0, mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Status&) const = default;
  };
  // A directory's or a descriptions file's part: its lines as read, or the
  // lines made anew (each with its line end).
  struct Part {
    Status status;
    std::string_view kept;
    std::string fresh;
    bool is_fresh = false;
  };
  std::string_view body(const Part& part) const { return part.is_fresh ? part.fresh : part.kept; }

  std::string path_;
  std::string text_;
  std::map<std::string, Part> dirs_, lists_;
  bool changed_ = false;
};

}  // namespace fileops
