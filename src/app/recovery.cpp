// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery.h"

#include <sys/stat.h>

#include <vector>

#include "config/area_list.h"
#include "dos/interpreter.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace app {

namespace {

bool is_directory(const std::string& host) {
  struct stat sb;
  return ::stat(host.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

std::string fitted(std::string line) {
  constexpr std::size_t kWidest = 79;
  if (line.size() > kWidest) line = line.substr(0, kWidest - 3) + "...";
  return line;
}

// Where the directory is on this machine, as far as the drive map tells: the
// host path tried, and the drive's entry of QORMGR_DRIVES.
std::vector<std::string> host_lines(const State& st, const std::string& directory) {
  if (directory.empty()) return {};
  const std::string full = config::full_path(directory, st.board.cfg.base_path);
  std::vector<std::string> lines;
  const bool has_drive = full.size() >= 2 && full[1] == ':';
  const char letter = has_drive ? platform::upper_ascii(full[0]) : 'C';
  const bool from_root = has_drive || (!full.empty() && platform::is_separator(full[0]));
  const std::string root = from_root ? platform::drive_map().root(letter) : std::string();
  if (from_root && root.empty() && letter != 'C') {
    lines.push_back(fitted("The drive " + std::string(1, letter) +
                           ": has no folder on this machine: add " + std::string(1, letter) +
                           "=/its/folder to QORMGR_DRIVES."));
    return lines;
  }
  std::string host;
  try {
    host = platform::resolve(full);
  } catch (const platform::DosError&) {
    // The drive's folder is missing: the path as it would be below it.
    std::string rest = full.substr(has_drive ? 2 : 0);
    for (char& c : rest)
      if (c == '\\') c = '/';
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    host = (root.empty() ? std::string("/") : root + "/") + rest;
  }
  lines.push_back(fitted("On this machine: " + host));
  if (!root.empty())
    lines.push_back(fitted("QORMGR_DRIVES maps " + std::string(1, letter) + ": to " + root +
                           (is_directory(root) ? "." : ", which does not exist.")));
  return lines;
}

std::string ask_on_recovery_screen(State& st, std::string_view message,
                                   const std::string& directory, std::string_view question) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::MoreAreas, screen::BarForm::Plain);
  con.print_line(message);
  con.line_end();
  con.print_line(directory);
  con.line_end();
  // Below the question's row: where that is on this machine.
  const std::vector<std::string> where = host_lines(st, directory);
  if (!where.empty()) {
    con.locate(11, 1);
    for (const std::string& line : where) con.print_line(line);
    con.locate(9, 1);
  }
  con.print(question);
  return con.read_field();
}

}  // namespace

bool missing_directory_screen(State& st, const std::string& held_directory) {
  std::string reply =
      ask_on_recovery_screen(st, "The SUBDIRECTORY listed below DOES NOT EXIST.", held_directory,
                             "Enter Y to CREATE this subdirectory..... ");
  if (!screen::starts_with_yes(reply) || held_directory.empty()) return false;
  std::string full = config::full_path(held_directory, st.board.cfg.base_path);
  if (full.back() == '\\') full.pop_back();
  // MD makes one level: each missing directory of the path is made, from the
  // top, and what the interpreter said of the last one is kept.
  std::string said;
  const dos::OutputSink shown = screen::shown_output(st.con);
  for (std::size_t at = full.find('\\');; at = full.find('\\', at + 1)) {
    const std::string part = at == std::string::npos ? full : full.substr(0, at);
    const bool drive_only = part.size() == 2 && part[1] == ':';
    if (!part.empty() && !drive_only && !platform::is_dos_directory(part)) {
      said.clear();
      dos::run_command("MD " + part, [&](std::string_view out) {
        said += out;
        shown(out);
      });
    }
    if (at == std::string::npos) break;
  }
  if (platform::is_dos_directory(full)) return true;
  // Not made: why, once, and the recovery gives up as a decline does.
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  screen::Console& con = st.con;
  con.screen_reset();
  con.print_line("The subdirectory " + full + " could not be created:");
  con.print_line(said.empty() ? std::string("the command interpreter gave no reason.") : said);
  con.continue_prompt();
  return false;
}

bool drive_not_ready_screen(State& st, const std::string& held_directory) {
  std::string reply =
      ask_on_recovery_screen(st, "The Floppy Drive is NOT responding properly.", held_directory,
                             "Enter Y if you have corrected the problem or just press ENTER..... ");
  return screen::starts_with_yes(reply);
}

}  // namespace app
