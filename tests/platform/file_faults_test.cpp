// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the files the manager reads and writes: only regular files are
// files, every write fault ends in the code of its errno, nothing half-written
// or temporary is left behind.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/record_file.h"
#include "platform/temp_files.h"
#include "platform/text_file.h"
#include "support/dos_code.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::code_of;
using testing_support::exists;
using testing_support::in_child;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::not_a_file_kinds;
using testing_support::NotAFile;
using testing_support::read_file;
using testing_support::SmallDisk;
using testing_support::TempDir;
using testing_support::write_file;

// Stops a test that hangs (a FIFO opened for reading waits for a writer).
struct Watchdog {
  // Left unhandled, SIGALRM ends the whole process, so a hang shows as a killed run and not as a
  // failed expectation.
  Watchdog() { ::alarm(10); }
  // Cancels the pending alarm, which would otherwise strike a later test in the same process.
  ~Watchdog() { ::alarm(0); }
};

TEST(RegularFilesOnly, AFifoADeviceOrADirectoryIsRefusedAsAccessDenied) {
  const std::vector<NotAFile> kinds = not_a_file_kinds();
  const struct {
    const char* what;
    std::function<void(const std::string&)> use;
  } uses[] = {
      {"read", [](const std::string& p) { read_lines(p); }},
      {"read whole", [](const std::string& p) { read_regular_file(p); }},
      {"read whole in parts", [](const std::string& p) { read_regular_file_bytes(p); }},
      {"read whole or nothing", [](const std::string& p) { read_whole_file(p); }},
      {"create if missing", [](const std::string& p) { create_if_missing(p); }},
      {"safe write", [](const std::string& p) { write_lines(p, {"a"}); }},
      {"record file", [](const std::string& p) { RecordFile f(p); }},
  };
  // One watchdog spans the loops, so the ten seconds are shared by all pairs of kind and use.
  Watchdog watchdog;
  for (const auto& kind : kinds) {
    for (const auto& use : uses) {
      // A new directory for each pair, so that what one use leaves behind cannot affect the next.
      TempDir dir;
      std::string path = dir / "FILES.BBS";
      kind.make(path);
      EXPECT_EQ(code_of([&] { use.use(path); }), code::kAccessError)
          << kind.what << ", " << use.what;
      // The refused path must still be there under its name, with no temporary file beside it.
      EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"FILES.BBS"}) << kind.what;
    }
  }
}

TEST(RegularFilesOnly, ALinkToARegularFileIsUsedThroughTheLink) {
  TempDir dir;
  write_file(dir / "real.bbs", "a\r\n");
  // The target is relative, so it is resolved from the directory that holds the link, not from the
  // working directory.
  ASSERT_EQ(::symlink("real.bbs", (dir / "FILES.BBS").c_str()), 0);
  EXPECT_EQ(read_lines(dir / "FILES.BBS"), std::vector<std::string>{"a"});
  write_lines(dir / "FILES.BBS", {"b"});
  // Read under the real name: a write that put a new file in place of the link would leave the old
  // "a" here.
  EXPECT_EQ(read_file(dir / "real.bbs"), "b\r\n");
}

TEST(WholeFiles, AFileComesBackByteForByteAndAMissingOneIs53OrNothing) {
  TempDir dir;
  EXPECT_EQ(code_of([&] { read_regular_file(dir / "none"); }), code::kFileNotFound);
  // Here a directory on the way is missing, not just the last name, and that has a code of its
  // own.
  EXPECT_EQ(code_of([&] { read_regular_file(dir / "none/f"); }), code::kPathNotFound);
  EXPECT_EQ(code_of([&] { read_regular_file_bytes(dir / "none"); }), code::kFileNotFound);
  // This reader gives an empty string instead of an error, so its caller cannot tell a missing
  // file from an empty one.
  EXPECT_EQ(read_whole_file(dir / "none"), "");
  // Every byte value, and sizes about 64 KiB and past it, and about the 1 MiB
  // parts a big file is read in on several cores.
  constexpr std::size_t kPart = std::size_t{1} << 20;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{65535}, std::size_t{65536},
        std::size_t{65537}, std::size_t{200003}, kPart - 1, kPart, kPart + 1, 3 * kPart + 4097}) {
    std::string bytes(size, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values in each 256 bytes. The i / 256 term
    // makes neighbouring blocks differ: byte 0 is 0, byte 256 is 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    write_file(dir / "f", bytes);
    EXPECT_EQ(read_regular_file(dir / "f"), bytes) << size;
    EXPECT_EQ(read_whole_file(dir / "f"), bytes) << size;
    EXPECT_TRUE(read_regular_file_bytes(dir / "f").text() == bytes) << size;
  }
}

TEST(WholeFiles, AFileThatGivesMoreThanItsSizeIsReadToItsEnd) {
  // Files of the process file system give their bytes with a size of 0.
  const std::string path = "/proc/self/cmdline";
  struct stat st;
  // The case needs a file whose reported size is 0 although it has content; elsewhere there is
  // nothing to test.
  if (::stat(path.c_str(), &st) != 0 || st.st_size != 0)
    GTEST_SKIP() << "no " << path << " of size 0";
  const std::string bytes = read_regular_file(path);
  // Without this, two readers that both stopped at the size of 0 would agree on an empty string
  // and pass.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, read_file(path));
  EXPECT_EQ(read_regular_file_bytes(path).text(), bytes);
}

// Every errno of the table a write can fail with, at each call of each writer.
TEST(InjectedFaults, EveryWriteSyncAndCloseFailureEndsInTheCodeOfItsErrno) {
  const struct {
    int err;
    int code;
  } table[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EROFS, 70},
               {EIO, 57},    {EACCES, 75}, {EPERM, 75}, {ENOMEM, 7}};
  const struct {
    const char* what;
    FaultAt where;
    // How much may be written before the fault strikes; 0 makes the first write fail.
    std::size_t after_bytes;
    std::function<void(const std::string&)> write;
  } writers[] = {
      {"safe writer, first write", FaultAt::Write, 0,
       [](const std::string& p) {
         write_lines(p, {"new", "lines"});
       }},
      {"safe writer, a later write", FaultAt::Write, 100000,
       [](const std::string& p) {
         // 20000 lines of 22 characters and a CR LF make 480000 bytes, well past the 100000 after
         // which the fault strikes.
         write_lines(p, std::vector<std::string>(20000, "a line of the new file"));
       }},
      {"safe writer, sync", FaultAt::Sync, 0, [](const std::string& p) { write_lines(p, {"n"}); }},
      {"safe writer, close", FaultAt::Close, 0,
       [](const std::string& p) { write_lines(p, {"n"}); }},
      {"record write", FaultAt::Write, 0,
       [](const std::string& p) {
         RecordFile f(p);
         f.write(1, Record{});
       }},
      {"record close", FaultAt::Sync, 0,
       [](const std::string& p) {
         RecordFile f(p);
         f.write(1, Record{});
         // Closed by an explicit call, because the fault has to come out as an exception, which a
         // destructor does not let through by default.
         f.close();
       }},
  };
  for (const auto& w : writers) {
    for (const auto& t : table) {
      TempDir dir;
      std::string path = dir / "FILES.BBS";
      write_file(path, "old\r\n");
      {
        // Lives only in this block, so the fault is over before the checks below read the
        // directory and the file.
        InjectedFault fault(w.where, t.err, w.after_bytes);
        EXPECT_EQ(code_of([&] { w.write(path); }), t.code) << w.what << ", errno " << t.err;
      }
      EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"FILES.BBS"}) << w.what;
      // A prefix test: only the safe writers are held to keeping the old bytes. The record cases
      // are checked for their code and for leftover names.
      if (std::string(w.what).rfind("safe", 0) == 0) {
        EXPECT_EQ(read_file(path), "old\r\n") << w.what;
      }
    }
  }
}

TEST(Leftovers, TheNextWriteRemovesTemporaryFilesOfExactlyTheWritersForm) {
  TempDir dir;
  write_file(dir / "FILES.BBS", "old\r\n");
  // The form is a dot, the name of the target, a dot and exactly six letters or digits, which
  // XXXXXX fits as well.
  const std::vector<std::string> leftovers = {".FILES.BBS.a1B2c3", ".FILES.BBS.XXXXXX"};
  // Each name misses the form in one way: five characters, seven, a hyphen, a shorter target name,
  // no leading dot, other letter case, nothing after the last dot, or another target.
  const std::vector<std::string> others = {
      ".FILES.BBS.a1B2c", ".FILES.BBS.a1B2c34", ".FILES.BBS.a1-2c3", ".FILES.BB.a1B2c3",
      "FILES.BBS.a1B2c3", ".files.bbs.a1B2c3",  ".FILES.BBS.",       ".ALLFILES.TXT.a1B2c3",
  };
  for (const auto& name : leftovers) write_file(dir / name, "half");
  for (const auto& name : others) write_file(dir / name, "keep");
  // dir123 has six letters and digits too, so this entry must be spared for being a directory, not
  // for its name.
  make_dir(dir / ".FILES.BBS.dir123");
  write_lines(dir / "FILES.BBS", {"new"});
  for (const auto& name : leftovers) EXPECT_FALSE(exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_EQ(read_file(dir / name), "keep") << name;
  EXPECT_TRUE(exists(dir / ".FILES.BBS.dir123"));
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "new\r\n");
}

TEST(Leftovers, AWriteInProgressKeepsItsTemporaryFile) {
  TempDir dir;
  write_file(dir / "FILES.BBS", "old\r\n");
  // Stays open across the whole second write, whose cleanup meets a temporary file of the right
  // form that is still in use.
  SafeFileWriter first(dir / "FILES.BBS");
  first.write_line("first");
  write_lines(dir / "FILES.BBS", {"second"});
  first.commit();
  // The later commit wins, although its writer was opened before the second write.
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "first\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"FILES.BBS"});
}

TEST(FileSizeLimit, AWritePastTheLimitEndsInCode61AndLeavesTheOldFile) {
  TempDir dir;
  write_file(dir / "FILES.BBS", "old\r\n");
  int status = in_child([&] {
    // By default SIGXFSZ kills a process that writes past its limit, so the write would never
    // return EFBIG.
    ignore_file_size_signal();
    // The hard limit goes down as well, and an unprivileged process cannot raise it again, hence
    // the child.
    struct rlimit limit = {16 * 1024, 16 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    return code_of([&] {
             // 5000 lines of 13 characters and a CR LF make 75000 bytes, past the limit of 16384.
             write_lines(dir / "FILES.BBS", std::vector<std::string>(5000, "a description"));
           }) == code::kDiskFull;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "old\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"FILES.BBS"});
}

TEST(RealDisk, AFullDiskEndsTheWriteInCode61AndKeepsTheOldFile) {
  TempDir dir;
  SmallDisk disk(dir / "disk", 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  std::string path = dir / "disk/FILES.BBS";
  // Written before the disk is filled, as there would be no room for it afterwards.
  write_file(path, "old\r\n");
  disk.fill("filler");
  EXPECT_EQ(code_of([&] { write_lines(path, std::vector<std::string>(2000, "new entry")); }), 61);
  EXPECT_EQ(read_file(path), "old\r\n");
  EXPECT_EQ(names_in(dir / "disk"), (std::vector<std::string>{"FILES.BBS", "filler"}));
}

TEST(RealDisk, AReadOnlyDiskIsCode70AndADirectoryWithoutWriteBitsCode75) {
  TempDir dir;
  SmallDisk disk(dir / "disk", 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  // Both files must exist before the remount, since nothing can be created on the disk after it.
  write_file(dir / "disk/FILES.BBS", "old\r\n");
  write_file(dir / "disk/QORMGR.DAT", std::string(128, ' '));
  ASSERT_TRUE(disk.remount_read_only());
  EXPECT_EQ(code_of([&] { write_lines(dir / "disk/FILES.BBS", {"new"}); }), 70);
  EXPECT_EQ(code_of([&] { create_if_missing(dir / "disk/NEW.BBS"); }), 70);
  // Opening and writing sit in one call, so the code is the same whichever of the two meets the
  // read-only disk.
  EXPECT_EQ(code_of([&] {
              RecordFile f(dir / "disk/QORMGR.DAT");
              f.write(1, Record{});
            }),
            70);
  EXPECT_EQ(read_file(dir / "disk/FILES.BBS"), "old\r\n");

  // Mode 0555 lets the directory be entered and listed but nothing be created in it; 0755 on its
  // parent lets another user get that far.
  make_dir(dir / "locked");
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir / "locked").c_str(), 0555);
  // Root is not held back by mode bits, so the write has to run in a child without privileges,
  // which the last argument asks for.
  EXPECT_EQ(
      in_child([&] { return code_of([&] { write_lines(dir / "locked/FILES.BBS", {"a"}); }) == 75; },
               true),
      0);
}

}  // namespace
}  // namespace platform
