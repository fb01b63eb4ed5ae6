// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr's batch commands alone, with nothing of the manager's screens: the
// program that the link check looks into.

#include <string>
#include <vector>

#include "batch/batch.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return batch::run_command(args, batch::standard_reporter());
}
