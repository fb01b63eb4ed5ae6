// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten comment-line tags with the tag spacing and name padding, and the
// ten trap lines of the merge.

#include "setup/session.h"

namespace setup {

void edit_tags(Session& s);
void edit_traps(Session& s);

}  // namespace setup
