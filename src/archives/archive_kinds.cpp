// SPDX-License-Identifier: GPL-3.0-or-later
#include "archives/archive_kinds.h"

#include <algorithm>
#include <array>

#include "platform/ascii.h"

namespace archives {

namespace {

// Recognises archives in two independent ways: by byte patterns at fixed places in a file's head,
// and by the extension of its name. Each pattern test checks the head's length before it looks, so
// a short or empty head matches nothing. The ARC test comes last because it has no signature text,
// only plausible values.
bool at(std::string_view head, std::size_t offset, std::string_view bytes) {
  return head.size() >= offset + bytes.size() && head.substr(offset, bytes.size()) == bytes;
}

// An ARC (or PAK) file begins with its first member's header: Ctrl-Z, a
// method from 1 to 11, and the member's name, NUL-ended within 13 bytes.
bool arc_header(std::string_view head) {
  // The 15 bytes are the two before the name and the 13 of its field. A method byte of 0x80 or
  // more fails whether char is signed (below 1) or unsigned (above 11).
  if (head.size() < 15 || head[0] != 0x1a || head[1] < 1 || head[1] > 11) return false;
  const std::string_view name = head.substr(2, 13);
  const std::size_t end = name.find('\0');
  if (end == 0 || end == std::string_view::npos) return false;
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

}  // namespace

std::string unread_kind(std::string_view head) {
  if (at(head, 0, "ZOO ") && at(head, 20, "\xdc\xa7\xc4\xfd")) return "ZOO";
  if (at(head, 7, "**ACE**")) return "ACE";
  if (at(head, 0, "HLSQZ")) return "SQZ";
  if (at(head, 0, "UC2\x1a")) return "UC2";
  if (arc_header(head)) return "ARC";
  return {};
}

bool named_as_archive(std::string_view host_name) {
  static constexpr std::array<std::string_view, 21> kExtensions = {
      "zip", "arj", "arc", "pak", "zoo", "lzh", "lha", "rar", "7z",  "cab", "ace",
      "sqz", "uc2", "tar", "tgz", "tbz", "txz", "taz", "tlz", "iso", "jar",
  };
  // Folders go first so that a dot in one does not count: "a.zip/readme" has no extension.
  const std::size_t slash = host_name.find_last_of('/');
  if (slash != std::string_view::npos) host_name.remove_prefix(slash + 1);
  const std::size_t dot = host_name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = platform::lower_ascii(host_name.substr(dot + 1));
  return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

}  // namespace archives
