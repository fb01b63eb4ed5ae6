// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files are archives by their name and by their first bytes, beyond
// what the readers themselves recognise.

#include <cstddef>
#include <string>
#include <string_view>

namespace archives {

// The bytes unread_kind needs from the start of a file.
inline constexpr std::size_t kKindHeadSize = 32;

// The kind of archive that the file's first bytes show, among those that no
// reader here reads ("ARC", "ZOO", ...); empty for any other bytes.
std::string unread_kind(std::string_view head);

// Whether the host name's extension is that of an archive (ZIP, ARJ, LZH,
// TGZ, ...), in any case.
bool named_as_archive(std::string_view host_name);

}  // namespace archives
