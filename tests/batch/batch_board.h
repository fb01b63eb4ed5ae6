// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board for the batch commands: areas of each placement with files and
// descriptions files, and a way to run qormgr on it as a process.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace testing_support {

struct AreaSpec {
  std::string dir;  // files and list directory, e.g. "GAMES"
  std::string name;
  char placement;
  std::vector<std::string> files;
  std::vector<std::string> descriptions;
  char all_files = 'Y';
  std::string list_dir = {};  // the list directory when not `dir`; it is not made
};

// The areas, in record order; tags "---" and "==", trap line "FILES.BAK";
// the all-files list ALLFILES.TXT.
void write_batch_board(const std::string& dir, const std::vector<AreaSpec>& areas);

// A board of four areas: placements A (with a comment line), E, B and " ".
std::vector<AreaSpec> four_areas();

struct Ran {
  int status = -1;
  std::string out, err;
};

// qormgr with the arguments (each a separate word), in dir.
Ran run_qormgr(const std::string& dir, const std::vector<std::string>& args);

// qormgr with the arguments, in dir, in a process group of its own (to be
// stopped with a signal); with TMPDIR when `tmpdir` is given, COMSPEC set to
// `comspec` (unset when empty), stdout to out_fd and stderr to err_fd (else
// /dev/null).
pid_t start_qormgr(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& tmpdir = "", const std::string& comspec = "", int out_fd = -1,
                   int err_fd = -1);

// Every file below dir with its bytes, and every directory (as "name/").
std::map<std::string, std::string> snapshot(const std::string& dir);

}  // namespace testing_support
