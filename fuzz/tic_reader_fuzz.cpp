// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a TIC file: the reader either gives a TIC with an echo and a
// file or says why not, never more long-description lines than the text
// has lines, and a file name it calls plain is no path.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fileops/tic_file.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fileops::TicRead read = fileops::read_tic(text);
  check(read.tic.has_value() != !read.fault.empty());
  if (read.tic) {
    check(!read.tic->area.empty() && !read.tic->file.empty());
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    check(read.tic->ldesc.size() <= lines);
    if (fileops::is_plain_file_name(read.tic->file)) {
      const std::string_view f = read.tic->file;
      check(f.find('/') == std::string_view::npos && f.find('\\') == std::string_view::npos &&
            f.find(':') == std::string_view::npos && f != ".." && f.front() != '.');
    }
  }
  return 0;
}
