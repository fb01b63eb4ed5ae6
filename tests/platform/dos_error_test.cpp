// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

TEST(DosError, ErrnoTable) {
  TempDir dir;
  testing_support::make_dir(dir / "there");
  const struct {
    int err;
    std::string path;
    int code;
  } cases[] = {
      {ENOENT, dir / "there/missing.txt", 53},
      {ENOENT, dir / "gone/missing.txt", 76},
      {ENOTDIR, dir / "x", 76},
      {EACCES, "", 75},
      {EPERM, "", 75},
      {EISDIR, "", 75},
      {ENOSPC, "", 61},
      {EROFS, "", 70},
      {EIO, "", 57},
      {EMFILE, "", 67},
      {ENAMETOOLONG, "", 64},
      {ENOMEM, "", 7},
      {ENOMEDIUM, "", 71},
      {EXDEV, "", 51},
  };
  for (const auto& c : cases)
    EXPECT_EQ(code_for_errno(c.err, c.path), c.code) << c.err << " " << c.path;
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
