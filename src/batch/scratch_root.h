// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a batch run makes its scratch directories.

#include <functional>
#include <string>

namespace batch {

// The folder scratch directories are made in, chosen once a run: $TMPDIR
// when it is set and can hold them, otherwise /tmp. A TMPDIR that is
// missing, not a directory, not writable or full is named once through
// `notice` ("TMPDIR /x is not a directory; using /tmp"). Scratch directories
// that earlier runs of this user left there, whose process is gone, are
// removed. Throws DosError when /tmp cannot hold them either.
const std::string& scratch_root(const std::function<void(const std::string&)>& notice = {});

// "qormgr.PID.": how this process's scratch directories' names begin.
std::string scratch_name_prefix();

// Removes the scratch directories in root whose name carries the id of a
// process that is gone, when they belong to this user.
void remove_stale_scratch_dirs(const std::string& root);

}  // namespace batch
