// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An upload as libarchive reads it: the file as the library's client, with
// the forms and decompressors the manager lets it read.

#include <archive.h>

#include <cstdint>

#include "archives/archive_file.h"

namespace archives {

// Every read first looks at the deadline, so that no form can make the
// reader wait on the file for long.
struct Source {
  const ArchiveFile& file;
  const Deadline& deadline;
  std::uint64_t pos = 0;
  bool timed_out = false;
  char buffer[16 * 1024] = {};
};

struct ArchiveCloser {
  struct archive* a;
  ~ArchiveCloser() { archive_read_free(a); }
};

// Opens the archive over the source with the readers enabled; false when no
// form the readers know opens it (a timed-out source tells why).
bool open_archive(struct archive* a, Source& src);

}  // namespace archives
