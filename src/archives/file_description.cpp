#include "archives/file_description.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "archives/arj_reader.h"
#include "archives/description_entry.h"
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

// ARJ is known by its first header, whatever the file's name.
bool is_arj(const Source& src) {
  char head[4] = {};
  const std::size_t got =
      src.in_memory ? std::min<std::size_t>(4, src.bytes.size())
                    : static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(src.fd, head, 4, 0)));
  if (src.in_memory) std::copy_n(src.bytes.data(), got, head);
  return arj::has_signature(std::string_view(head, got));
}

// What the bytes of a description entry give.
Description described(std::string_view raw) {
  Description d{Outcome::Described, clean_description(raw)};
  if (d.text.empty() || is_placeholder(d.text)) d = {Outcome::NoDescription, {}};
  return d;
}

// FILE_ID.DIZ, else DESC.SDI, of an ARJ archive. A broken header after the
// description's entry does not spoil it.
Description read_arj(const Source& src, const Limits& limits) {
  arj::ReadAt read_at = [&src](std::uint64_t offset, char* into, std::size_t n) -> std::size_t {
    if (src.in_memory) {
      if (offset >= src.bytes.size()) return 0;
      const std::size_t got = std::min<std::size_t>(n, src.bytes.size() - offset);
      std::copy_n(src.bytes.data() + offset, got, into);
      return got;
    }
    std::size_t got = 0;
    while (got < n) {
      ssize_t r = ::pread(src.fd, into + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    return got;
  };
  const arj::Listing listing = arj::list_description_entries(read_at, src.deadline);
  for (const std::optional<arj::Entry>& entry : {listing.diz, listing.sdi}) {
    if (!entry) continue;
    std::string raw;
    const Outcome outcome = arj::read_entry(read_at, *entry, limits.max_bytes, src.deadline, raw);
    Description d = outcome == Outcome::Described ? described(raw) : Description{outcome, {}};
    if (d.outcome != Outcome::NoDescription) return d;
  }
  return {listing.outcome == Outcome::Described ? Outcome::NoDescription : listing.outcome, {}};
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
  if (is_arj(src)) return read_arj(src, limits);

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
    return {src.timed_out ? Outcome::TooSlow : Outcome::NotAnArchive, {}};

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
    const char* path = archive_entry_pathname(entry);
    const int rank = path ? description_rank(path) : 0;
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
    if (found.outcome == Outcome::Described) found = described(raw);
    if (rank == 1 && found.outcome != Outcome::NoDescription) return found;
    if (rank == 2) fallback = found;
  }
  return fallback;
}

std::string note_text(Outcome outcome) {
  switch (outcome) {
    case Outcome::Damaged:
      return "no description: damaged archive";
    case Outcome::Encrypted:
      return "no description: encrypted archive";
    case Outcome::TooLarge:
      return "no description: description too large";
    case Outcome::TooSlow:
      return "no description: archive too slow to read";
    case Outcome::Described:
    case Outcome::NotAnArchive:
    case Outcome::NoDescription:
      break;
  }
  return {};
}

}  // namespace archives
