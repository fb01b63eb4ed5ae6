// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check's findings on the host names of a files directory that DOS
// programs disagree on:
//   long   a file without a DOS name of its own, with the alias the manager
//          shows (DOSBox and dosemu make other ones)
//   clash  host names that are one DOS name apart from case: DOS reaches
//          only one of them by that name

#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace batch {

struct NameFinding {
  const char* kind;
  std::string detail;
};

// The findings for a directory's entries as the manager shows them (long
// names of files only, clashes of files and directories alike), in host
// name order.
std::vector<NameFinding> dos_name_findings(std::vector<platform::DosEntry> entries);

}  // namespace batch
