// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DOS error code of a failing call, for the tests of failures.

#include <functional>

#include "platform/dos_error.h"

namespace testing_support {

// The code of the DosError the call throws; 0 when it does not fail.
inline int code_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::DosError& e) {
    return e.code();
  }
  return 0;
}

}  // namespace testing_support
