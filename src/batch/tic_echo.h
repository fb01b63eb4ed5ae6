// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What qormgr tic looks up for a TIC: its echo's area, its sender's
// password, and its file in a folder (in any case, never through a link).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/board.h"
#include "fileops/tic_file.h"

namespace batch {

// Text from a TIC for a report or an entry: its control bytes shown as "?".
std::string printable(std::string_view text);

// The area tic_area links the echo to (the tag in any case).
std::optional<int> echo_area(const config::Board& board, const std::string& tag);

// Whether the TIC carries the password tic_password asks of its sender (one
// that has none set may send without); compared in constant time, the
// setting's value plain or as sha256:HEX.
bool password_right(const config::BoardSettings& settings, const fileops::TicFile& tic);

// The host name of the regular file called `name` (any case) in the folder,
// links passed over.
std::optional<std::string> file_in(const std::string& host_dir, const std::string& name);

std::string hex8(std::uint32_t value);

// Whether the file has the TIC's size and CRC-32 (those it gives).
bool matches(const fileops::TicFile& tic, const std::string& host_path);

// The host names of the folder's files that the Replaces names match (a DOS
// name or a wildcard of one, in any case).
std::vector<std::string> replaced_files(const std::string& host_dir,
                                        const std::vector<std::string>& patterns);

// The DOS name a host name is listed under.
std::string listed_name_of(const std::string& host_name);

// The inbound folder's host path (tic_inbound: a host path, or a DOS path
// like an area's); reported and empty when it is not set or not there.
std::optional<std::string> inbound_host(const config::Board& board, const Reporter& report);

// The TIC files of the folder (*.TIC in any case, regular files), in name order.
std::vector<std::string> tic_files_in(const std::string& host_dir);

}  // namespace batch
