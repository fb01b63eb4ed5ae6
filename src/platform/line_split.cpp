// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a text file held in memory, found as LineReader finds them.

#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "platform/line_scan.h"
#include "platform/parallel.h"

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

namespace {

// The lines of the bytes as the reader takes them: take(start, size) for each.
template <class Take>
void split_part(std::string_view bytes, LineEnds ends, const Take& take) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const bool cr_ends = ends == LineEnds::CrLf;
  for (const char* p = begin; p != end && *p != kCtrlZ;) {
    const char* start = p;
    if (!cr_ends) {
      p = line_stop(p, end, end, false);
      take(start, static_cast<std::size_t>(p - start));
      if (p != end && *p == kLf) ++p;
      continue;
    }
    // As the reader takes a line: a CR ends it unless it follows a bare LF,
    // and then every LF after it is skipped. Most lines stop first at
    // their CR.
    p = line_stop(p, end, end, true);
    if (p != end && *p == kCr) {
      take(start, static_cast<std::size_t>(p - start));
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
        take(start, static_cast<std::size_t>(last - start));
        break;
      }
      const char c = *p++;
      if (c == kCr && !after_bare_lf) {
        take(start, static_cast<std::size_t>(p - 1 - start));
        while (p != end && *p == kLf) ++p;
        break;
      }
      after_bare_lf = c == kLf;
    }
  }
}

// Where a part of a big text may begin after `from`: at a line's start that
// the reader finds whatever came before. With LF ends that is any byte after
// an LF; with CR LF ends, a byte that is no LF after a CR LF that follows an
// ordinary byte (a CR after a bare LF ends no line, and LFs after a CR are
// skipped). `bytes.size()` when there is none before `to`.
std::size_t part_start(std::string_view bytes, LineEnds ends, std::size_t from, std::size_t to) {
  for (std::size_t at = std::max<std::size_t>(from, 3); at < to; ++at) {
    const char* p = bytes.data() + at;
    if (ends == LineEnds::Lf) {
      if (p[-1] == kLf) return at;
      continue;
    }
    if (p[-1] == kLf && p[-2] == kCr && p[-3] != kLf && p[-3] != kCr && *p != kLf) return at;
  }
  return bytes.size();
}

}  // namespace

void split_lines(std::string_view bytes, LineEnds ends, std::vector<std::string_view>& lines) {
  // A text of a MiB or more is split in parts on all cores: each part's
  // lines are counted, then taken into their place among all.
  constexpr std::size_t kPart = std::size_t{512} << 10;
  const std::size_t threads = parallel_threads(bytes.size(), kPart);
  if (threads <= 1) {
    // Room for the lines at once, so that the views are seldom moved: in a
    // small text at about 24 bytes a line (room not used is never touched),
    // in a big one for every line, counted first.
    lines.reserve(lines.size() + 1 +
                  (bytes.size() < kPart
                       ? bytes.size() / 24
                       : line_scan::count_byte(bytes.data(), bytes.data() + bytes.size(),
                                               ends == LineEnds::CrLf ? kCr : kLf)));
    split_part(bytes, ends,
               [&](const char* start, std::size_t size) { lines.emplace_back(start, size); });
    return;
  }
  // Nothing past a Ctrl-Z is read.
  if (const void* stop = std::memchr(bytes.data(), kCtrlZ, bytes.size()))
    bytes =
        bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(stop) - bytes.data()));
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 1; k < threads; ++k) {
    const std::size_t at =
        part_start(bytes, ends, std::max(starts.back() + 1, bytes.size() * k / threads),
                   bytes.size() * (k + 1) / threads);
    if (at < bytes.size()) starts.push_back(at);
  }
  starts.push_back(bytes.size());
  const std::size_t parts = starts.size() - 1;
  auto part = [&](std::size_t k) { return bytes.substr(starts[k], starts[k + 1] - starts[k]); };
  std::vector<std::size_t> place(parts + 1, 0);
  parallel_for(
      parts,
      [&](std::size_t k) {
        std::size_t count = 0;
        split_part(part(k), ends, [&](const char*, std::size_t) { ++count; });
        place[k + 1] = count;
      },
      1);
  place[0] = lines.size();
  for (std::size_t k = 0; k < parts; ++k) place[k + 1] += place[k];
  lines.resize(place[parts]);
  parallel_for(
      parts,
      [&](std::size_t k) {
        std::string_view* out = lines.data() + place[k];
        split_part(part(k), ends, [&](const char* start, std::size_t size) {
          *out++ = {start, size};
        });
      },
      1);
}

}  // namespace platform
