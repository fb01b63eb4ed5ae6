// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interpreter's commands, each given the words after its name.

#include <string>
#include <vector>

#include "dos/interpreter.h"

namespace dos {

using Args = std::vector<std::string>;

// DIR: the listing in the layout DOS gives it.
bool dir_command(const Args& args, const OutputSink& out, const OutputSink& err);

// DEL/ERASE, COPY, RENAME/REN and MD/MKDIR.
bool del_command(const Args& args, const OutputSink& err);
bool copy_command(const Args& args, const OutputSink& out, const OutputSink& err);
bool rename_command(const Args& args, const OutputSink& err);
bool md_command(const Args& args, const OutputSink& err);

}  // namespace dos
