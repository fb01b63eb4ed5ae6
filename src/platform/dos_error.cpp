// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

// what() puts the code last, "x.txt: reason (error 53)", while coded() puts it first; with no
// detail both are just "error 53".
DosError::DosError(int code, const std::string& detail)
    : std::runtime_error(detail.empty() ? "error " + std::to_string(code)
                                        : detail + " (error " + std::to_string(code) + ")"),
      code_(code),
      detail_(detail) {}

std::string DosError::coded() const {
  const std::string code = "error " + std::to_string(code_);
  return detail_.empty() ? code : code + " (" + detail_ + ")";
}

namespace {

bool parent_exists(const std::string& host_path) {
  std::string::size_type slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return true;  // relative to the current directory
  // For a file right under the root the part before the slash is empty, which stat would refuse,
  // so "/" is named itself.
  std::string parent = slash == 0 ? "/" : host_path.substr(0, slash);
  struct stat st;
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int code_for_errno(int err, const std::string& host_path) {
  switch (err) {
    case ENOENT:
      // ENOENT alone does not tell which part is missing, so the folder is looked at now, after
      // the failure: for /srv/x.txt the code is 53 if /srv is a directory, else 76.
      return parent_exists(host_path) ? code::kFileNotFound : code::kPathNotFound;
    case ENOTDIR:
      return code::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return code::kAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return code::kDiskFull;
    case EROFS:
      return code::kWriteProtected;
    case EIO:
      return code::kDeviceIo;
    case EMFILE:
    case ENFILE:
      return code::kTooManyFiles;
    case ENAMETOOLONG:
      return code::kBadFileName;
    case ENOMEM:
      return code::kOutOfMemory;
    case ENOMEDIUM:
      return code::kDiskNotReady;
    case EBADF:
      return code::kBadFileNumber;
    default:
      return code::kOtherFailure;
  }
}

void throw_errno(int err, const std::string& host_path) {
  // err is a copy, so the stat that code_for_errno may do can change errno without changing the
  // message.
  throw DosError(code_for_errno(err, host_path), host_path + ": " + std::strerror(err));
}

}  // namespace platform
