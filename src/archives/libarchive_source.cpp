// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/libarchive_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace archives {

namespace {

la_ssize_t source_read(struct archive* a, void* data, const void** block) {
  auto* s = static_cast<Source*>(data);
  if (s->deadline.passed()) {
    s->timed_out = true;
    archive_set_error(a, ETIMEDOUT, "time limit");
    return -1;
  }
  const std::size_t n = s->file.read_at(s->pos, s->buffer, sizeof s->buffer);
  s->pos += n;
  *block = s->buffer;
  return static_cast<la_ssize_t>(n);
}

la_int64_t source_seek(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  const auto size = static_cast<la_int64_t>(s->file.size());
  const la_int64_t from = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(s->pos)
                                               : size;
  const la_int64_t to = from + offset;
  if (to < 0) return ARCHIVE_FATAL;
  s->pos = static_cast<std::uint64_t>(std::min(to, size));
  return static_cast<la_int64_t>(s->pos);
}

la_int64_t source_skip(struct archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(request),
                                         s->file.size() - std::min(s->pos, s->file.size()));
  s->pos += n;
  return static_cast<la_int64_t>(n);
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

bool open_archive(struct archive* a, Source& src) {
  keep_the_time_zone();
  enable_readers(a);
  archive_read_set_read_callback(a, source_read);
  archive_read_set_seek_callback(a, source_seek);
  archive_read_set_skip_callback(a, source_skip);
  archive_read_set_callback_data(a, &src);
  return archive_read_open1(a) == ARCHIVE_OK;
}

}  // namespace archives
