// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "platform/file_io.h"

namespace platform {

// Reads and writes fixed-size records at offsets worked out from their numbers. The constructor
// tries for read and write access and falls back to reading alone, keeping the refusal's code for
// write() to throw. write() marks the file as changed, and close() syncs it only then.
RecordFile::RecordFile(const std::string& host_path) : path_(host_path) {
  try {
    fd_ = open_regular(host_path, O_RDWR | O_CREAT);
    struct stat st;
    // Without a write bit in its mode the file counts as read-only even where the open succeeded,
    // as it can for root.
    writable_ = ::fstat(fd_, &st) == 0 && (st.st_mode & 0222) != 0;
    return;
  } catch (const DosError& e) {
    if (e.code() != code::kAccessError && e.code() != code::kWriteProtected) throw;
    // Readable all the same; a write then fails with the code of the refusal.
    read_only_code_ = e.code();
    fd_ = open_regular(host_path, O_RDONLY);
  }
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::close() {
  int fd = fd_;
  // Given up first, so that the destructor does not close it a second time.
  fd_ = -1;
  if (written_) {
    if (int err = sync_file(fd)) {
      ::close(fd);
      throw_errno(err, path_);
    }
  }
  close_or_throw(fd, path_);
}

Record RecordFile::read(int number) const {
  Record record{};
  if (number < 1) throw DosError(code::kBadValue, path_ + ": record " + std::to_string(number));
  off_t offset = static_cast<off_t>(number - 1) * static_cast<off_t>(kRecordSize);
  std::size_t done = 0;
  while (done < kRecordSize) {
    ssize_t n =
        ::pread(fd_, record.data() + done, kRecordSize - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno, path_);
    }
    // The rest keeps its zeros: in a 200-byte file, record 2 gets 72 bytes read and 56 zero.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return record;
}

void RecordFile::write(int number, const Record& record) {
  if (number < 1) throw DosError(code::kBadValue, path_ + ": record " + std::to_string(number));
  if (!writable_) throw DosError(read_only_code_, path_ + ": read-only");
  off_t offset = static_cast<off_t>(number - 1) * static_cast<off_t>(kRecordSize);
  write_or_throw(fd_, std::string_view(reinterpret_cast<const char*>(record.data()), kRecordSize),
                 path_, offset);
  written_ = true;
}

int RecordFile::record_count() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw_errno(errno, path_);
  // Rounds up: 200 bytes give (200 + 127) / 128 = 2.
  return static_cast<int>((st.st_size + static_cast<off_t>(kRecordSize) - 1) /
                          static_cast<off_t>(kRecordSize));
}

}  // namespace platform
