// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/list_file.h"

#include <utility>

#include "platform/dos_error.h"

namespace batch {

// Routes a list's bytes to a file writer or, in a dry run, to a callback. The choice is made once,
// here, by whether writer_ gets set; put and commit both go by it. The commit comes after the last
// put.
ListFile::ListFile(const std::string& host, bool dry_run, std::function<void(std::string_view)> dry)
    : dry_(std::move(dry)) {
  if (!dry_run) writer_.emplace(host);
}

void ListFile::put(std::string_view bytes) {
  if (writer_)
    writer_->write(bytes);
  else
    dry_(bytes);
}

void ListFile::commit(const std::string& name, const Reporter& report) {
  if (!writer_) return;
  writer_->commit();
  report.result(name + ": written");
}

int write_list_file(const std::string& name, const Reporter& report,
                    const std::function<int()>& writing) {
  try {
    // Only a DosError becomes status 1 here; other exceptions pass on to the caller.
    return writing();
  } catch (const platform::DosError& e) {
    report.problem(name + ": " + e.coded() + "; the list was not written");
    return 1;
  }
}

}  // namespace batch
