// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs of this build, as a test runs them: from the build's bin
// folder, or, in a child that became another user, from a copy that user can
// reach (a checkout may lie in a folder only root may enter).

#include <string>

namespace testing_support {

// The path of a built program (qormgr, qorcmd, qormgrsu).
std::string built_program(const std::string& name);

// Before a child of root becomes another user: copies of the programs in a
// folder every user may enter (made once, removed when the tests end), which
// built_program gives from then on in that child.
void use_programs_others_can_reach();

}  // namespace testing_support
