// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/archive_maker.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Writes a ZIP, 7z or gzipped tar to disk through libarchive: the format is chosen first, then any
// encryption, then the file is opened, and each entry goes out as a header followed by its data.
// check() turns a failing status into an exception with libarchive's own text; ARCHIVE_WARN
// passes, since the writer can still go on after it.
void check(struct archive* a, int r, const char* what) {
  if (r < ARCHIVE_WARN) {
    const char* why = archive_error_string(a);
    throw std::runtime_error(std::string(what) + ": " + (why ? why : "?"));
  }
}

}  // namespace

void make_archive(const std::string& path, ArchiveForm form,
                  const std::vector<ArchiveEntry>& entries, const ArchiveOptions& options) {
  struct archive* a = archive_write_new();
  switch (form) {
    case ArchiveForm::Zip:
      check(a, archive_write_set_format_zip(a), "zip");
      break;
    case ArchiveForm::SevenZip:
      check(a, archive_write_set_format_7zip(a), "7zip");
      break;
    case ArchiveForm::TarGz:
      check(a, archive_write_set_format_pax_restricted(a), "tar");
      check(a, archive_write_add_filter_gzip(a), "gzip");
      break;
  }
  if (!options.passphrase.empty()) {
    check(a, archive_write_set_options(a, "zip:encryption=zipcrypt"), "encryption");
    check(a, archive_write_set_passphrase(a, options.passphrase.c_str()), "passphrase");
  }
  check(a, archive_write_open_filename(a, path.c_str()), "open");
  for (const ArchiveEntry& e : entries) {
    struct archive_entry* entry = archive_entry_new();
    const bool folder = !e.name.empty() && e.name.back() == '/';
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, folder ? 0755 : 0644);
    // The header is written before the data and carries this size, so it has to be the exact byte
    // count.
    archive_entry_set_size(entry, static_cast<la_int64_t>(e.bytes.size()));
    // A fixed time keeps the archive's dates independent of when the test runs.
    archive_entry_set_mtime(entry, 700000000, 0);
    check(a, archive_write_header(a, entry), "header");
    // This call returns a byte count, not a status, so a negative result is passed on as
    // ARCHIVE_FATAL to make check() throw.
    if (!e.bytes.empty() && archive_write_data(a, e.bytes.data(), e.bytes.size()) < 0)
      check(a, ARCHIVE_FATAL, "data");
    archive_entry_free(entry);
  }
  // Closing writes what comes last, such as a ZIP's central directory, so its status matters too.
  check(a, archive_write_close(a), "close");
  archive_write_free(a);
}

}  // namespace testing_support
