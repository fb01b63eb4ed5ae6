// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/file_description.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "archives/archive_kinds.h"
#include "archives/description_text.h"

namespace archives {

namespace {

using Clock = std::chrono::steady_clock;

// The host file as libarchive's client: every read first checks the clock, so
// a slow form or a bomb in front of the description cannot hold the merge up.
// A small file is read whole at once and served from memory: most uploads
// are, and the reader's many seeks then cost no system calls.
struct Source {
  int fd = -1;
  bool in_memory = false;
  std::string bytes;  // the whole file, when in_memory
  std::size_t pos = 0;
  Clock::time_point deadline;
  bool timed_out = false;
  char buffer[16 * 1024];
};

constexpr off_t kWholeFileLimit = 1 << 20;

bool read_whole(Source& s, off_t size) {
  s.bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < s.bytes.size()) {
    ssize_t n = ::read(s.fd, s.bytes.data() + got, s.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  s.bytes.resize(got);  // a file that shrank meanwhile is what it now is
  s.in_memory = true;
  return true;
}

la_ssize_t source_read(struct archive* a, void* data, const void** block) {
  auto* s = static_cast<Source*>(data);
  if (Clock::now() >= s->deadline) {
    s->timed_out = true;
    archive_set_error(a, ETIMEDOUT, "time limit");
    return -1;
  }
  if (s->in_memory) {
    const std::size_t n = std::min(sizeof s->buffer, s->bytes.size() - s->pos);
    *block = s->bytes.data() + s->pos;
    s->pos += n;
    return static_cast<la_ssize_t>(n);
  }
  for (;;) {
    ssize_t n = ::read(s->fd, s->buffer, sizeof s->buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) archive_set_error(a, errno, "read error");
    *block = s->buffer;
    return n;
  }
}

la_int64_t source_seek(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  if (!s->in_memory) {
    off_t r = ::lseek(s->fd, static_cast<off_t>(offset), whence);
    return r < 0 ? ARCHIVE_FATAL : r;
  }
  const la_int64_t size = static_cast<la_int64_t>(s->bytes.size());
  la_int64_t from = whence == SEEK_SET   ? 0
                    : whence == SEEK_CUR ? static_cast<la_int64_t>(s->pos)
                                         : size;
  la_int64_t to = from + offset;
  if (to < 0) return ARCHIVE_FATAL;
  s->pos = static_cast<std::size_t>(std::min(to, size));
  return static_cast<la_int64_t>(s->pos);
}

la_int64_t source_skip(struct archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  if (!s->in_memory) return ::lseek(s->fd, static_cast<off_t>(request), SEEK_CUR) < 0 ? 0 : request;
  const std::size_t n = std::min(static_cast<std::size_t>(request), s->bytes.size() - s->pos);
  s->pos += n;
  return static_cast<la_int64_t>(n);
}

struct ArchiveCloser {
  struct archive* a;
  ~ArchiveCloser() { archive_read_free(a); }
};

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 1 for FILE_ID.DIZ, 2 for DESC.SDI, 0 for any other entry (also one in a folder).
int description_rank(const char* pathname) {
  if (!pathname) return 0;
  std::string_view p(pathname);
  if (p.starts_with("./")) p.remove_prefix(2);
  std::string name;
  for (char c : p) {
    if (c == '/' || c == '\\') return 0;
    name += upper(c);
  }
  if (name == "FILE_ID.DIZ") return 1;
  if (name == "DESC.SDI") return 2;
  return 0;
}

// Only the decompressors built into the library: the others (lrzip, lzop,
// grzip) run an outside program, which an upload must never make the merge do.
void enable_readers(struct archive* a) {
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_compress(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_lzma(a);
  archive_read_support_filter_lzip(a);
  archive_read_support_filter_zstd(a);
  archive_read_support_filter_lz4(a);
  archive_read_support_format_zip(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_iso9660(a);
  archive_read_support_format_tar(a);
}

// Reads the current entry's data, at most max_bytes + 1 of it.
Outcome read_entry(struct archive* a, const Source& src, const Limits& limits, std::string& raw) {
  char block[8192];
  for (;;) {
    la_ssize_t n = archive_read_data(a, block, sizeof block);
    if (src.timed_out) return Outcome::TooSlow;
    if (n < 0)
      return archive_read_has_encrypted_entries(a) > 0 ? Outcome::Encrypted : Outcome::Damaged;
    if (n == 0) return Outcome::Described;
    raw.append(block, static_cast<std::size_t>(n));
    if (raw.size() > limits.max_bytes) return Outcome::TooLarge;
    if (Clock::now() >= src.deadline) return Outcome::TooSlow;
  }
}

// The reader turns every entry's DOS time into a local time. Without TZ, the
// C library looks at /etc/localtime again at each conversion, which made the
// time zone cost more than the rest of reading a small ZIP. TZ naming that
// same file gives the same times and reads it once.
void keep_the_time_zone() {
  static const bool done = [] {
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    return true;
  }();
  (void)done;
}

// What a file that no reader opened is: an archive of a kind known by its
// first bytes, a file whose name says archive, or no archive at all.
Description unread_file(const Source& s, const std::string& host_path) {
  std::string head = s.bytes.substr(0, kKindHeadSize);
  if (!s.in_memory) {
    head.resize(kKindHeadSize);
    const ssize_t n = ::pread(s.fd, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  Description d;
  d.kind = unread_kind(head);
  d.outcome = !d.kind.empty()               ? Outcome::UnreadKind
              : named_as_archive(host_path) ? Outcome::Misnamed
                                            : Outcome::NotAnArchive;
  return d;
}

}  // namespace

Description read_description(const std::string& host_path, const Limits& limits) {
  keep_the_time_zone();
  Source src;
  src.deadline = Clock::now() + limits.time;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  src.fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  FdCloser fd_closer{src.fd};
  struct stat st {};
  if (src.fd < 0 || ::fstat(src.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return {Outcome::NotAnArchive, {}};
  if (st.st_size <= kWholeFileLimit && !read_whole(src, st.st_size)) return {Outcome::Damaged, {}};

  ArchiveCloser closer{archive_read_new()};
  struct archive* a = closer.a;
  enable_readers(a);
  archive_read_set_read_callback(a, source_read);
  archive_read_set_seek_callback(a, source_seek);
  archive_read_set_skip_callback(a, source_skip);
  archive_read_set_callback_data(a, &src);
  // (No format is chosen when the open fails, and asking about encryption
  // then would crash the library.)
  if (archive_read_open1(a) != ARCHIVE_OK)
    return src.timed_out ? Description{Outcome::TooSlow, {}} : unread_file(src, host_path);

  // DESC.SDI may come before FILE_ID.DIZ, so its outcome waits for the end.
  Description fallback{Outcome::NoDescription, {}};
  for (;;) {
    struct archive_entry* entry = nullptr;
    int r = archive_read_next_header(a, &entry);
    if (src.timed_out || Clock::now() >= src.deadline) return {Outcome::TooSlow, {}};
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) {
      if (archive_read_has_encrypted_entries(a) > 0) return {Outcome::Encrypted, {}};
      return {Outcome::Damaged, {}};
    }
    const int rank = description_rank(archive_entry_pathname(entry));
    if (rank == 0 || archive_entry_filetype(entry) != AE_IFREG) continue;
    if (rank == 2 && fallback.outcome != Outcome::NoDescription) continue;

    Description found;
    std::string raw;
    if (archive_entry_is_data_encrypted(entry)) {
      found.outcome = Outcome::Encrypted;
    } else {
      found.outcome = read_entry(a, src, limits, raw);
      if (found.outcome == Outcome::TooSlow || found.outcome == Outcome::Damaged) return found;
    }
    if (found.outcome == Outcome::Described) {
      found.lines = description_lines(raw, board_code_page());
      found.text = joined(found.lines);
      if (found.text.empty() || is_placeholder(found.text)) found = {Outcome::NoDescription, {}};
    }
    if (rank == 1 && found.outcome != Outcome::NoDescription) return found;
    if (rank == 2) fallback = found;
  }
  return fallback;
}

std::string note_text(Outcome outcome, std::string_view kind) {
  switch (outcome) {
    case Outcome::Damaged:
      return "damaged archive";
    case Outcome::Encrypted:
      return "encrypted";
    case Outcome::TooLarge:
      return "description too large";
    case Outcome::TooSlow:
      return "too slow to read";
    case Outcome::Misnamed:
      return "not an archive";
    case Outcome::UnreadKind:
      return std::string(kind) + " archives are not read";
    case Outcome::Described:
    case Outcome::NotAnArchive:
    case Outcome::NoDescription:
      break;
  }
  return {};
}

}  // namespace archives
