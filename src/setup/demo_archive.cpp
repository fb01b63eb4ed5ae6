// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/demo_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "platform/dos_error.h"

namespace setup {

namespace {

using Writer = std::unique_ptr<struct archive, decltype(&archive_write_free)>;

// The codes of libarchive fall as the trouble grows: ARCHIVE_OK is 0, ARCHIVE_WARN is -20 and
// ARCHIVE_FATAL is -30. A warning therefore passes, and anything below it throws.
void check(struct archive* a, int result, const std::string& path) {
  if (result >= ARCHIVE_WARN) return;
  // The string is null when libarchive has recorded no error, and a null pointer may not be added
  // to a string.
  const char* why = archive_error_string(a);
  throw platform::DosError(platform::code::kOtherFailure,
                           path + ": cannot write the archive: " + (why ? why : "unknown error"));
}

}  // namespace

void write_demo_zip(const std::string& host_path, const std::vector<DemoArchiveMember>& members) {
  // The owner frees the writer also when check throws halfway through the members.
  Writer writer(archive_write_new(), archive_write_free);
  struct archive* a = writer.get();
  check(a, archive_write_set_format_zip(a), host_path);
  check(a, archive_write_open_filename(a, host_path.c_str()), host_path);
  for (const DemoArchiveMember& m : members) {
    std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                               archive_entry_free);
    archive_entry_set_pathname(entry.get(), m.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(m.bytes.size()));
    // 1 June 1994, noon: a date of the archives' time.
    archive_entry_set_mtime(entry.get(), 770472000, 0);
    check(a, archive_write_header(a, entry.get()), host_path);
    // An empty member is a header alone. The call returns the bytes taken or a negative code, so a
    // short count is passed on as a fatal result.
    if (!m.bytes.empty() && archive_write_data(a, m.bytes.data(), m.bytes.size()) !=
                                static_cast<la_ssize_t>(m.bytes.size()))
      check(a, ARCHIVE_FATAL, host_path);
  }
  // Closing writes the ZIP central directory; done here and not left to the deleter, its failure
  // is reported.
  check(a, archive_write_close(a), host_path);
}

}  // namespace setup
