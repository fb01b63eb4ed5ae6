// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description in an archive of a form libarchive reads (ZIP, LHA, RAR,
// 7-Zip, CAB, ISO, tar and cpio, bare or compressed).

#include "archives/archive_file.h"
#include "archives/file_description.h"

namespace archives {

Description read_with_libarchive(const ArchiveFile& file, const Limits& limits,
                                 const Deadline& deadline);

}  // namespace archives
