#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error.h"

namespace platform {

RecordFile::RecordFile(const std::string& host_path) : path_(host_path) {
  fd_ = ::open(host_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    struct stat st;
    writable_ = ::fstat(fd_, &st) == 0 && (st.st_mode & 0222) != 0;
    return;
  }
  int err = errno;
  if (err == EACCES || err == EROFS || err == EPERM) {
    fd_ = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) return;
  }
  throw_errno(err, host_path);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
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
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return record;
}

void RecordFile::write(int number, const Record& record) {
  if (number < 1) throw DosError(code::kBadValue, path_ + ": record " + std::to_string(number));
  if (!writable_) throw DosError(code::kAccessError, path_ + ": read-only");
  off_t offset = static_cast<off_t>(number - 1) * static_cast<off_t>(kRecordSize);
  std::size_t done = 0;
  while (done < kRecordSize) {
    ssize_t n =
        ::pwrite(fd_, record.data() + done, kRecordSize - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno, path_);
    }
    done += static_cast<std::size_t>(n);
  }
}

int RecordFile::record_count() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw_errno(errno, path_);
  return static_cast<int>((st.st_size + static_cast<off_t>(kRecordSize) - 1) /
                          static_cast<off_t>(kRecordSize));
}

}  // namespace platform
