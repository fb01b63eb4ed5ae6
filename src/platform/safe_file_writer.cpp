// SPDX-License-Identifier: GPL-3.0-or-later
// SafeFileWriter: a file replaced whole through a temporary file beside it.

#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos_error.h"
#include "platform/end_cleanup.h"
#include "platform/file_io.h"
#include "platform/temp_files.h"

namespace platform {

namespace {

// What is written waits until this much has gathered; a block this big goes
// out at once.
constexpr std::size_t kBufferSize = 1 << 16;

// The file a write really changes: the target of a symbolic link, followed
// however deep, or the path itself.
std::string write_target(const std::string& host_path) {
  std::string path = host_path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty() || link.front() != '/') {
      auto slash = path.find_last_of('/');
      link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
    path = link;
  }
  return path;
}

}  // namespace

SafeFileWriter::SafeFileWriter(const std::string& host_path, Leftovers leftovers)
    : target_(write_target(host_path)) {
  struct stat st;
  mode_t mode = 0666;
  bool existed = ::stat(target_.c_str(), &st) == 0;
  if (existed) {
    if (!S_ISREG(st.st_mode)) throw DosError(code::kAccessError, target_ + ": not a regular file");
    if ((st.st_mode & 0222) == 0) throw DosError(code::kAccessError, target_ + ": read-only");
    mode = st.st_mode & 07777;
  }
  if (leftovers == Leftovers::Remove) remove_leftover_temps(target_);
  {
    const EndSignalsHeld held;  // the file is named for removal as it is made
    TempFile temp = create_temp_for(target_);
    fd_ = temp.fd;
    temp_ = temp.path;
    end_signal_slot_ = remove_at_end_signal(temp_, Leftover::File);
  }
  if (existed) {
    ::fchmod(fd_, mode);
    if (::geteuid() == 0) (void)!::fchown(fd_, st.st_uid, st.st_gid);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  forget_at_end_signal(end_signal_slot_);
}

void SafeFileWriter::wrote(std::size_t bytes) {
  constexpr off_t kSendFrom = off_t{8} << 20;
  written_bytes_ += static_cast<off_t>(bytes);
  if (written_bytes_ - sent_to_disk_ < kSendFrom) return;
  // Only a start: the sync at commit is what makes the file safe, so a file
  // system that cannot start it early loses nothing.
  (void)::sync_file_range(fd_, sent_to_disk_, written_bytes_ - sent_to_disk_,
                          SYNC_FILE_RANGE_WRITE);
  sent_to_disk_ = written_bytes_;
}

void SafeFileWriter::flush() {
  if (pending_.empty()) return;
  write_or_throw(fd_, pending_, target_);
  wrote(pending_.size());
  pending_.clear();
}

void SafeFileWriter::write(std::string_view bytes) {
  // Big blocks go out as they are, after what is waiting, not copied.
  if (bytes.size() >= kBufferSize) {
    flush();
    write_or_throw(fd_, bytes, target_);
    wrote(bytes.size());
    return;
  }
  pending_ += bytes;
  if (pending_.size() >= kBufferSize) flush();
}

void SafeFileWriter::overwrite_start(std::string_view bytes) {
  flush();
  write_or_throw(fd_, bytes, target_, 0);
}

void SafeFileWriter::write_line(std::string_view line, LineEnds ends) {
  pending_ += line;
  pending_ += ends == LineEnds::Lf ? "\n" : "\r\n";
  if (pending_.size() >= kBufferSize) flush();
}

void SafeFileWriter::commit() {
  flush();
  sync_or_throw(fd_, target_);
  int fd = fd_;
  fd_ = -1;
  close_or_throw(fd, target_);
  // Checked as late as can be, so that a change by another program is caught
  // up to the moment of the rename.
  require_unchanged(target_, expected_);
  // The file written is known as the file read was: hashed whole when that was.
  if (expected_.known())
    written_ = identity_of(temp_, expected_.hashed ? kHashEveryFile : kHashedFileSize);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw_errno(errno, target_);
  committed_ = true;
  forget_at_end_signal(end_signal_slot_);
  end_signal_slot_ = -1;
  // Either the old or the new file survives a power loss, never neither.
  sync_directory_of(target_);
}

void write_lines(const std::string& host_path, const std::vector<std::string>& lines) {
  SafeFileWriter writer(host_path);
  for (const std::string& line : lines) writer.write_line(line);
  writer.commit();
}

}  // namespace platform
