// SPDX-License-Identifier: GPL-3.0-or-later
// What a descriptions file was when it was read, and the writes that refuse
// to replace a file another program has changed since.

#include "platform/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/sha256.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::names_in;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Puts the file's modification time back, so that only its bytes tell.
void set_mtime(const std::string& path, const FileIdentity& id) {
  timespec times[2] = {{0, UTIME_OMIT}, {id.mtime_seconds, id.mtime_nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct ChangeCase {
  const char* what;
  std::function<void(const std::string& path, const FileIdentity& before)> change;
  bool shows;  // whether a write must now refuse to replace the file
};

// The file's bytes with one byte changed in place, its size and times put back.
void edit_in_place(const std::string& p, const FileIdentity& before) {
  std::string bytes = read_file(p);
  bytes[bytes.size() / 2] ^= 1;
  write_file(p, bytes);
  set_mtime(p, before);
}

TEST(FileIdentity, OtherBytesShowAsAChangeAndTheSameBytesUnderNewTimesDoNot) {
  const ChangeCase cases[] = {
      {"same size, same time, other bytes",
       [](const std::string& p, const FileIdentity& before) {
         write_file(p, "A.ZIP two\r\n");
         set_mtime(p, before);
       },
       true},
      {"a line appended",
       [](const std::string& p, const FileIdentity& before) {
         write_file(p, "A.ZIP one\r\nB.ZIP\r\n");
         set_mtime(p, before);
       },
       true},
      {"replaced by a rename with other bytes",
       [](const std::string& p, const FileIdentity& before) {
         write_file(p + ".new", "A.ZIP new\r\n");
         set_mtime(p + ".new", before);
         ASSERT_EQ(::rename((p + ".new").c_str(), p.c_str()), 0);
       },
       true},
      {"touched a nanosecond later",
       [](const std::string& p, const FileIdentity& before) {
         FileIdentity later = before;
         later.mtime_nanoseconds = (before.mtime_nanoseconds + 1) % 1000000000;
         set_mtime(p, later);
       },
       false},
      {"replaced by a rename with the same bytes",
       [](const std::string& p, const FileIdentity&) {
         write_file(p + ".new", "A.ZIP one\r\n");
         ASSERT_EQ(::rename((p + ".new").c_str(), p.c_str()), 0);
       },
       false},
  };
  for (const ChangeCase& c : cases) {
    TempDir dir;
    const std::string path = dir / "FILES.BBS";
    write_file(path, "A.ZIP one\r\n");
    const FileIdentity before = identity_of(path);
    ASSERT_EQ(before.kind, FileIdentity::Kind::Present);
    EXPECT_TRUE(before.hashed);
    EXPECT_EQ(identity_of(path), before) << c.what;
    c.change(path, before);
    EXPECT_EQ(still_holds(path, before), !c.shows) << c.what;
    if (c.shows)
      EXPECT_THROW(require_unchanged(path, before), FileChanged) << c.what;
    else
      EXPECT_NO_THROW(require_unchanged(path, before)) << c.what;
  }
}

TEST(FileIdentity, AFileOfAnySizeReadWholeIsComparedByItsBytes) {
  TempDir dir;
  const std::string path = dir / "FILES.BBS";
  std::string bytes;
  for (int i = 0; bytes.size() < 2u << 20; ++i) bytes += "FILE" + std::to_string(i) + ".ZIP x\r\n";
  write_file(path, bytes);
  const FileIdentity read_whole = identity_of(path, kHashEveryFile);
  ASSERT_TRUE(read_whole.hashed);
  EXPECT_EQ(read_whole.hash, sha256(bytes));
  // Touched only: no change.
  FileIdentity later = read_whole;
  later.mtime_seconds += 5;
  set_mtime(path, later);
  EXPECT_NO_THROW(require_unchanged(path, read_whole));
  // One byte edited in place with the time put back (touch -r, cp -p,
  // rsync -t --inplace): the status-change time and the bytes tell.
  edit_in_place(path, read_whole);
  EXPECT_THROW(require_unchanged(path, read_whole), FileChanged);
  // Known by its status alone, the same edit still shows through the
  // status-change time.
  write_file(path, bytes);
  const FileIdentity status_only = identity_of(path);
  ASSERT_FALSE(status_only.hashed);
  edit_in_place(path, status_only);
  EXPECT_THROW(require_unchanged(path, status_only), FileChanged);
}

TEST(Sha256, BytesInPiecesHashAsTheWhole) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 13);
  for (std::size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    const std::string_view whole = std::string_view(bytes).substr(0, size);
    for (std::size_t piece : {1u, 3u, 64u, 100u}) {
      Sha256 sha;
      for (std::size_t at = 0; at < whole.size(); at += piece) sha.update(whole.substr(at, piece));
      EXPECT_EQ(sha.finish(), sha256(whole)) << size << " in pieces of " << piece;
    }
  }
}

TEST(FileIdentity, ABigFileIsKnownByItsStatusAloneAndAMissingOneIsNoChange) {
  TempDir dir;
  const std::string path = dir / "FILES.BBS";
  write_file(path, std::string(kHashedFileSize + 1, 'x'));
  const FileIdentity big = identity_of(path);
  EXPECT_FALSE(big.hashed);
  EXPECT_EQ(big.size, kHashedFileSize + 1);
  EXPECT_EQ(identity_of(path), big);
  write_file(path, std::string(kHashedFileSize, 'x'));
  EXPECT_TRUE(identity_of(path).hashed);

  // A file that is gone holds nothing a write could undo.
  EXPECT_EQ(identity_of(dir / "NONE.BBS").kind, FileIdentity::Kind::Missing);
  const FileIdentity there = identity_of(path);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_NO_THROW(require_unchanged(path, there));
  // Nothing known, nothing to compare.
  write_file(path, "new");
  EXPECT_NO_THROW(require_unchanged(path, FileIdentity{}));
}

TEST(FileIdentity, AWriterThatExpectsTheOldFileLeavesAChangedOneAlone) {
  TempDir dir;
  const std::string path = dir / "FILES.BBS";
  write_file(path, "OLD.ZIP read here\r\n");
  const FileIdentity read_here = identity_of(path);

  SafeFileWriter mine(path);
  mine.expect(read_here);
  mine.write_line("MINE.ZIP written here");
  // Another program writes the file while this write is made.
  write_file(path, "THEIRS.ZIP written there\r\n");
  EXPECT_THROW(mine.commit(), FileChanged);
  EXPECT_EQ(read_file(path), "THEIRS.ZIP written there\r\n");

  // On the file as it is now, the write goes through, and the writer
  // knows the file it made: the next write of it needs no fresh read.
  const FileIdentity now = identity_of(path);
  SafeFileWriter again(path);
  again.expect(now);
  again.write_line("MINE.ZIP written here");
  again.commit();
  EXPECT_EQ(read_file(path), "MINE.ZIP written here\r\n");
  EXPECT_TRUE(still_holds(path, again.written()));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"FILES.BBS"});
}

}  // namespace
}  // namespace platform
