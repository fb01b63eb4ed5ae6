// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a text file held in memory, found as LineReader finds them.

#include "platform/text_file.h"

#include <algorithm>

#include "platform/line_scan.h"

namespace platform {

using line_scan::kCr;
using line_scan::kCtrlZ;
using line_scan::kLf;
using line_scan::line_stop;

LineEnds line_ends_of(std::string_view bytes) {
  const auto stop =
      std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\x1a'; });
  if (stop != bytes.end() && *stop == '\r') return LineEnds::CrLf;
  return std::find(bytes.begin(), stop, '\n') != stop ? LineEnds::Lf : LineEnds::CrLf;
}

void split_lines(std::string_view bytes, LineEnds ends, std::vector<std::string_view>& lines) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const bool cr_ends = ends == LineEnds::CrLf;
  // Room for every line at once: each ends at a CR (or an LF), or the text
  // does, so the views are never moved as they are taken.
  lines.reserve(lines.size() + line_scan::count_byte(begin, end, cr_ends ? kCr : kLf) + 1);
  for (const char* p = begin; p != end && *p != kCtrlZ;) {
    const char* start = p;
    if (!cr_ends) {
      p = line_stop(p, end, end, false);
      lines.emplace_back(start, static_cast<std::size_t>(p - start));
      if (p != end && *p == kLf) ++p;
      continue;
    }
    // As the reader takes a line: a CR ends it unless it follows a bare LF,
    // and then every LF after it is skipped. Most lines stop first at
    // their CR.
    p = line_stop(p, end, end, true);
    if (p != end && *p == kCr) {
      lines.emplace_back(start, static_cast<std::size_t>(p - start));
      ++p;
      while (p != end && *p == kLf) ++p;
      continue;
    }
    bool after_bare_lf = false;
    for (;;) {
      const char* run = line_stop(p, end, end, true);
      if (run != p) {
        p = run;
        after_bare_lf = false;
        continue;
      }
      if (p == end || *p == kCtrlZ) {
        // Lone LFs that end the file are its last line's end.
        const char* last = p;
        while (last != start && last[-1] == '\n') --last;
        lines.emplace_back(start, static_cast<std::size_t>(last - start));
        break;
      }
      const char c = *p++;
      if (c == kCr && !after_bare_lf) {
        lines.emplace_back(start, static_cast<std::size_t>(p - 1 - start));
        while (p != end && *p == kLf) ++p;
        break;
      }
      after_bare_lf = c == kLf;
    }
  }
}

}  // namespace platform
