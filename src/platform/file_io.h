// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file calls every write of the manager and the interpreter goes through:
// each write, sync and close is checked, only regular files are opened as
// files, and a test can make the calls fail with a chosen errno, for the write
// paths that no real fault reaches in a test.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Writes all of `bytes` (at `offset` when it is not negative). Returns 0, or
// the errno of the failure; a write that makes no progress counts as ENOSPC.
int write_fully(int fd, std::string_view bytes, off_t offset = -1);
// fsync; a file that cannot be synced (EINVAL) is no failure. Returns 0 or errno.
int sync_file(int fd);
// close, once; returns 0 or errno.
int close_file(int fd);

// Whether the two files hold the same bytes (false when either cannot be read).
bool same_file_bytes(const std::string& host_a, const std::string& host_b);

// The same, throwing DosError with the code of the errno for host_path.
void write_or_throw(int fd, std::string_view bytes, const std::string& host_path,
                    off_t offset = -1);
void sync_or_throw(int fd, const std::string& host_path);
void close_or_throw(int fd, const std::string& host_path);

// Opens host_path (flags as for open(2), O_CLOEXEC added) without ever
// blocking, and keeps it open only when it is a regular file (a symbolic link
// to one is fine): a FIFO, a device or a directory is refused as access
// denied (75). A descriptor opened only for reading is left non-blocking,
// which changes nothing on a regular file. Throws DosError.
int open_regular(const std::string& host_path, int flags, mode_t mode = 0666);

// The most bytes read of each of the manager's own small files (the tags,
// the trap lines, the board's settings): what they hold fits many times
// over, and the rest of a bigger file is left unread.
inline constexpr std::size_t kSmallFileBytes = 64 * 1024;

// The most bytes of a file the programs read whole: 1 GiB, or a quarter of
// the address space the process may have (RLIMIT_AS) when that is less, so
// that a file grown past what the machine can hold is refused at once
// instead of filling the memory.
std::uint64_t whole_file_limit();
// Throws DosError code 7 (out of memory) for a file of more bytes than
// whole_file_limit().
void check_whole_file_size(std::uint64_t size, const std::string& host_path);

// The whole of a regular file; anything else is refused as open_regular
// refuses it. Throws DosError, also when there is no file, and code 7 for a
// file past whole_file_limit().
std::string read_regular_file(const std::string& host_path);

// A file's bytes in memory of their own, not cleared before they are read in.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view text() const { return {data.get(), size}; }
};
// The same as read_regular_file, with the same refusals; a big file is read
// in parts on all cores, which the kernel copies from its cache at once.
FileBytes read_regular_file_bytes(const std::string& host_path);
// The same, but nothing when there is no file.
std::string read_whole_file(const std::string& host_path);
// At most the first max_bytes of a regular file (nothing when there is no
// file); `cut` tells whether the file goes on past them.
std::string read_file_start(const std::string& host_path, std::size_t max_bytes, bool& cut);

// A write that gets past the file-size limit fails with EFBIG instead of
// ending the program, so that the failure is reported and the temporary file
// removed. Called once at the start of each program.
void ignore_file_size_signal();

// Hands the regular file's bytes to `piece` in pieces of up to 64 KiB, never
// through a link. Throws DosError when it cannot be opened or read.
void read_in_pieces(const std::string& host_path,
                    const std::function<void(std::string_view)>& piece);

// Gives the file at `from` the name `to` in one step, never replacing a file
// that has that name: a file is under its old name or its new one, never both
// or neither. Returns 0, or the errno of the failure (EEXIST when `to` is
// taken). Where the file system has no such rename, a hard link and the
// removal of the old name stand in for it.
int rename_no_replace(const std::string& from, const std::string& to);

// For tests: while an object lives, the chosen calls fail with `err`; writes
// first let `after_bytes` more bytes through, renames that many renames.
enum class FaultAt { Write, Sync, Close, Rename };
class InjectedFault {
 public:
  InjectedFault(FaultAt where, int err, std::size_t after_bytes = 0);
  ~InjectedFault();
  InjectedFault(const InjectedFault&) = delete;
  InjectedFault& operator=(const InjectedFault&) = delete;
};

}  // namespace platform
