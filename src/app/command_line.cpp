// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

namespace app {

// Splits the arguments of qormgr into a request, a board folder, a command word and that command's
// own words, and holds the help text. The board option is taken out first, because it may stand
// before or after the command word; the words left over then go to cli::read_options. The folder
// is only recorded here: main changes into it before it runs a command or opens the screen, so
// relative paths are resolved there.
const std::string_view kManagerHelp =
    "Usage: qormgr [OPTION]\n"
    "  or:  qormgr merge AREA... | --all [--dry-run] [--create-dirs] [--diz | --no-diz]\n"
    "                    [--diz-layout=joined|lines]\n"
    "                    [--dos-names | --no-dos-names] [--wait SECONDS] [--no-lock]\n"
    "  or:  qormgr all-files [--html FILE] [--dry-run] [--wait SECONDS] [--no-lock]\n"
    "  or:  qormgr new-files [--days N] [--output FILE | --html FILE] [--dry-run]\n"
    "  or:  qormgr check [AREA... | --all]\n"
    "  or:  qormgr purge AREA... | --all [--dry-run]\n"
    "Keep the download areas of a BBS in order on an 80 x 25 text screen: choose\n"
    "the active area, delete, edit and move files and their descriptions, merge\n"
    "new files into FILES.BBS and write the all-files list.\n"
    "\n"
    "Start it with no arguments in the board's directory, the one that holds\n"
    "QORMGR.DAT, in a terminal of at least 80 x 24. Where there is no finished\n"
    "configuration yet, the setup program qormgrsu comes up first and asks for\n"
    "the board's and the sysop's names.\n"
    "\n"
    "The commands run without a screen, for the board's nightly event or cron:\n"
    "  merge      merge the new files of each area into its descriptions file\n"
    "  all-files  write the all-files list, or with --html a web page of the files\n"
    "  new-files  write the list (or page) of the files changed in the last days\n"
    "  check      report entries without files, files without entries, names\n"
    "             listed twice or in other areas, wide lines, UTF-8 text, long\n"
    "             names and names apart only in case\n"
    "  purge      take the entries whose file is gone out of the descriptions files\n"
    "An AREA is its number in the area list or its name; 'qormgr merge --help'\n"
    "tells the options.\n"
    "\n"
    "  -C, --board DIR  work on the board in DIR instead of the current folder\n"
    "                 (before or after the command word)\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Environment: QORMGR_DRIVES (DOS drive letters on Linux, e.g. C=/srv/bbs),\n"
    "QORMGR_CODEPAGE (code page of the board's texts, default CP437), NO_COLOR,\n"
    "COMSPEC and ESCDELAY. See qormgr(1) for the keys, the files and the drive map.\n";

namespace {

// Takes --board DIR, --board=DIR, -C DIR and -CDIR out of the words, wherever
// they stand before "--": the folder the manager and every command work in.
// Returns an error text for a --board without its folder.
std::string take_board_folder(std::vector<std::string>& words, std::string& board) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // The "--" itself stays in the list for read_options, and a board option after it is left
    // alone as an ordinary word.
    if (w == "--") break;
    std::size_t take = 0;
    if (w == "--board" || w == "-C") {
      if (i + 1 == words.size()) return "option '" + w + "' needs the board's folder";
      // The next word is taken as the folder whatever it looks like, even if it starts with a
      // dash. When the option is given more than once, the last folder wins.
      board = words[i + 1];
      take = 2;
    } else if (w.rfind("--board=", 0) == 0) {
      // The prefix "--board=" has 8 characters, so --board=/srv/bbs gives /srv/bbs.
      board = w.substr(8);
      take = 1;
    } else if (w.size() > 2 && w.rfind("-C", 0) == 0) {
      board = w.substr(2);
      take = 1;
    }
    if (take == 0) continue;
    // Reached by "--board=" with nothing after it, or by an empty word as the folder.
    if (board.empty()) return "option '--board' needs the board's folder";
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(i + take));
    // The erase moves the next unread word to index i, and the loop's ++i would skip it. At i = 0
    // the unsigned index wraps round and ++i brings it back to 0: from "-C /srv/bbs merge", the
    // next word looked at is "merge".
    --i;
  }
  return {};
}

}  // namespace

ManagerCommand read_manager_command_line(const std::vector<std::string>& args) {
  std::vector<std::string> words = args;
  std::string board;
  // A board option without its folder is reported before the other words are read, so it takes
  // precedence even over --help.
  if (std::string error = take_board_folder(words, board); !error.empty())
    return ManagerCommand{cli::Request::UsageError, error, {}, {}, {}};
  cli::Options options = cli::read_options(words);
  ManagerCommand command{options.request, options.error, {}, {}, board};
  // With the operands "merge" and "3", the command is "merge" and args holds "3". For help,
  // version or an error both stay empty.
  if (command.request == cli::Request::Run && !options.operands.empty()) {
    command.command = options.operands[0];
    command.args.assign(options.operands.begin() + 1, options.operands.end());
  }
  return command;
}

}  // namespace app
