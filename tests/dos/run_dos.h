// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command line through the built-in interpreter, with what it printed.

#include <string>
#include <string_view>

#include "dos/interpreter.h"

namespace dos {

struct Outcome {
  bool ok;
  std::string out, err;
};

inline Outcome dos(const std::string& line) {
  Outcome r;
  r.ok = run_builtin_command(
      line, [&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; });
  return r;
}

}  // namespace dos
