// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a list command writes: the all-files and the new-files list.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/board.h"
#include "platform/text_file.h"

namespace batch {

class ListFile {
 public:
  // A real run writes the list at `host`, whole or not at all; a dry run
  // hands its bytes to `dry` and writes nothing.
  ListFile(const std::string& host, bool dry_run, std::function<void(std::string_view)> dry);

  void put(std::string_view bytes);
  // The list in place, told as "NAME: written" (a dry run: nothing).
  void commit(const std::string& name, const Reporter& report);

 private:
  std::optional<platform::SafeFileWriter> writer_;
  std::function<void(std::string_view)> dry_;
};

// Runs a list's writing: a DosError that ends it is told as
// "NAME: ...; the list was not written" (status 1); otherwise the status the
// writing returns.
int write_list_file(const std::string& name, const Reporter& report,
                    const std::function<int()>& writing);

}  // namespace batch
