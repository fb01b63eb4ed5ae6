// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file on disk was when it was read, so that a later write can tell
// whether another program changed it meanwhile: its device and inode, size,
// modification and status-change times to the nanosecond and, for a file of
// at most a given size (1 MiB unless asked for more), a hash of its bytes.
// A file whose status changed but whose bytes are still the ones read (a
// touch, a backup program that put the times back, an editor that saved it
// unchanged) holds nobody's update: writing over it loses nothing.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace platform {

inline constexpr off_t kHashedFileSize = 1 << 20;
// Every file is hashed, whatever its size.
inline constexpr off_t kHashEveryFile = std::numeric_limits<off_t>::max();

struct FileIdentity {
  enum class Kind { Unknown, Missing, Present };
  Kind kind = Kind::Unknown;  // Unknown: never looked at, so nothing to compare
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtime_seconds = 0;
  long mtime_nanoseconds = 0;
  std::int64_t ctime_seconds = 0;
  long ctime_nanoseconds = 0;
  bool hashed = false;
  std::array<std::uint8_t, 32> hash{};

  bool known() const { return kind != Kind::Unknown; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file at host_path as it is now (a symbolic link is followed), with the
// hash of its bytes when it holds at most `hash_up_to` bytes. Never throws: a
// file that cannot be opened is described by its status alone.
FileIdentity identity_of(const std::string& host_path, off_t hash_up_to = kHashedFileSize);

// Whether the file at host_path still holds what `expected` describes: the
// same status, or (when `expected` knows its hash) the same bytes.
bool still_holds(const std::string& host_path, const FileIdentity& expected);

// A write refused because the file on disk is no longer the one read.
class FileChanged : public std::runtime_error {
 public:
  explicit FileChanged(const std::string& host_path)
      : std::runtime_error(host_path + ": changed by another program since it was read"),
        path_(host_path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Throws FileChanged when `expected` is known and the file is there but no
// longer holds what was read.
void require_unchanged(const std::string& host_path, const FileIdentity& expected);

}  // namespace platform
