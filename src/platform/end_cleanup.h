// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run leaves half made while it works (a temporary file beside the
// file it replaces, a scratch directory) is named here, so that a signal that
// ends the run removes it first. The handlers are installed only by a run
// without a screen: the manager's own handlers ask it to end in order, which
// removes the same files as it unwinds.

#include <csignal>
#include <string>

namespace platform {

enum class Leftover { File, Directory };  // a scratch directory holds no directories

// Names a path to remove at an ending signal; returns its slot, or -1 when all
// slots are taken (the path is then removed only by its owner or a later run).
int remove_at_end_signal(const std::string& path, Leftover kind);
// The path of the slot is in order again (committed, or removed by its owner).
void forget_at_end_signal(int slot);

// Once per run: TERM, HUP, INT, QUIT, PIPE, ALRM, USR1, USR2, XCPU, XFSZ and
// ABRT first remove every named path, then end the run as the signal would
// have. A signal the run was started to ignore stays ignored. A crash signal
// (SEGV, BUS) leaves them for the next run, whose writers remove them.
void remove_leftovers_on_end_signals();

// While it lives, the ending signals wait: a path made and then named for
// removal is never left between the two.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Removes the directory and the files in it with system calls alone.
void remove_scratch_directory(const char* path);

}  // namespace platform
