// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures of file, directory and program steps, reported as DOS error codes.

#include <stdexcept>
#include <string>

namespace platform {

namespace code {
inline constexpr int kBadValue = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOtherFailure = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kWriteProtected = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace code

class DosError : public std::runtime_error {
 public:
  DosError(int code, const std::string& detail);
  int code() const { return code_; }
  // What failed, without the code: "/srv/x.txt: No such file or directory".
  const std::string& detail() const { return detail_; }
  // "error 76 (/srv/x.txt: No such file or directory)": the code said once.
  std::string coded() const;

 private:
  int code_;
  std::string detail_;
};

// A DOS path on a drive letter that the drive map gives no folder (code 53,
// as DOS says of a drive that is not there).
class UnmappedDrive : public DosError {
 public:
  UnmappedDrive(char letter, const std::string& dos_path)
      : DosError(code::kFileNotFound, "no drive " + std::string(1, letter) + ": for " + dos_path),
        letter_(letter),
        dos_path_(dos_path) {}
  char letter() const { return letter_; }
  const std::string& dos_path() const { return dos_path_; }

 private:
  char letter_;
  std::string dos_path_;
};

// The one table from errno to DOS codes. ENOENT is 76 when a directory of
// host_path is missing and 53 when only the last component is.
int code_for_errno(int err, const std::string& host_path);

[[noreturn]] void throw_errno(int err, const std::string& host_path);

}  // namespace platform
