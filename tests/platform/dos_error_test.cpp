// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/file_io.h"
#include "platform/text_file.h"
#include "support/dos_code.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::code_of;
using testing_support::make_dir;
using testing_support::SmallDisk;
using testing_support::TempDir;
using testing_support::write_file;

// A board program sees the DOS code of the fault a real call met: each case
// makes the fault happen on this machine.
TEST(DosError, RealFaultsEndInTheCodeOfWhatHappened) {
  TempDir dir;
  make_dir(dir / "there");
  write_file(dir / "file", "x");
  write_file(dir / "there/locked.txt", "x");
  ::chmod((dir / "there/locked.txt").c_str(), 0);
  const struct {
    const char* what;
    std::function<void()> call;
    int code;
    bool unprivileged = false;
  } cases[] = {
      {"a missing file", [&] { read_regular_file(dir / "there/missing.txt"); }, 53},
      {"a file in a missing directory", [&] { read_regular_file(dir / "gone/missing.txt"); }, 76},
      {"a file taken for a directory", [&] { read_regular_file(dir / "file/x"); }, 76},
      {"a name too long", [&] { read_regular_file(dir / std::string(300, 'n')); }, 64},
      {"a directory written as a file", [&] { write_lines(dir / "there", {"a"}); }, 75},
      {"a file without read bits", [&] { read_regular_file(dir / "there/locked.txt"); }, 75, true},
      {"a full device",
       [] {
         const int fd = ::open("/dev/full", O_WRONLY);
         if (fd < 0 || ::write(fd, "x", 1) < 0) {
           const int err = errno;
           if (fd >= 0) ::close(fd);
           throw_errno(err, "/dev/full");
         }
         ::close(fd);
       },
       61},
      {"no file handle left",
       [&] {
         // One fault first: a sanitizer checks an error's type the first
         // time with a pipe of its own, which it cannot have below.
         code_of([&] { read_regular_file(dir / "there/missing.txt"); });
         const rlimit none{0, 0};
         ::setrlimit(RLIMIT_NOFILE, &none);
         read_regular_file(dir / "file");
       },
       67},
  };
  ::chmod(dir.path().c_str(), 0755);  // the unprivileged child must reach the locked file
  for (const auto& c : cases) {
    // In a child, for the limits and the user it changes.
    const std::string code = testing_support::text_from_child(
        [&] { return std::to_string(code_of(c.call)); }, c.unprivileged);
    EXPECT_EQ(code, std::to_string(c.code)) << c.what;
  }
}

TEST(DosError, AReadOnlyDiskIsCode70) {
  TempDir dir;
  SmallDisk disk(dir / "disk", 64, true);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  EXPECT_EQ(code_of([&] { write_lines(dir / "disk/FILES.BBS", {"a"}); }), 70);
}

// What no test can make happen here: a call that the user may not make, a
// device that fails, no memory, a drive without its disk, a move to another disk.
TEST(DosError, FaultsThatCannotBeMadeHereHaveTheirCodesToo) {
  const struct {
    int err;
    int code;
  } cases[] = {{EPERM, 75}, {EIO, 57}, {ENOMEM, 7}, {ENOMEDIUM, 71}, {EXDEV, 51}};
  for (const auto& c : cases) EXPECT_EQ(code_for_errno(c.err, ""), c.code) << c.err;
}

TEST(DosError, CarriesItsCode) {
  try {
    throw_errno(ENOSPC, "/x");
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 61);
    EXPECT_NE(std::string(e.what()).find("/x"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
