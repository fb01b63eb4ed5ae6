// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "batch/all_files_command.h"
#include "batch/board_use.h"
#include "batch/check_command.h"
#include "batch/html_list_command.h"
#include "batch/merge_command.h"
#include "batch/new_files_command.h"
#include "batch/purge_command.h"
#include "batch/scratch_root.h"
#include "batch/tic_command.h"
#include "cli/options.h"
#include "platform/dos_error.h"
#include "platform/end_cleanup.h"

namespace batch {

namespace {

// Turns the words of a run without a screen into one command's work on the board and an exit
// status. run_command is the way in: it calls run_parsed and turns the errors it catches into a
// message and a status. run_parsed has parse fill a Parsed through getopt_long, loads the board,
// picks the areas and, for a command that may write, asks BoardUse for the board before it calls
// the command's own function. A check leaves before that step, and --help before the board is even
// loaded. parse works on getopt_long's global state, so two parses must not run at once.
struct Parsed {
  bool help = false;
  bool all = false;
  bool dry_run = false;
  bool create_dirs = false;
  bool no_lock = false;
  // Three states: empty when neither --diz nor --no-diz was given, else the choice made. The empty
  // state goes on to merge_areas as it is, so a plain bool would lose the difference between "not
  // given" and "no".
  std::optional<bool> diz;
  std::optional<config::DizLayout> diz_layout;
  std::optional<bool> dos_names;
  int wait_seconds = 0;
  std::optional<int> days;
  std::optional<std::string> output, html, html_dir;
  bool show_missing = false;
  std::vector<std::string> words;
};

int parse_seconds(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  // An empty text has no digits, and a rest after the number shows in *end, so "15s" is refused. A
  // number too big for long comes back from strtol as its largest value and fails the upper limit,
  // which also keeps the cast to int below within range.
  if (!*text || *end || n < 0 || n > 86400)
    throw CommandLineError(
        std::string("option '--wait' takes a number of seconds from 0 to 86400, not '") + text +
        "'");
  return static_cast<int>(n);
}

config::DizLayout parse_diz_layout(const char* text) {
  if (auto layout = config::diz_layout_named(text)) return *layout;
  throw CommandLineError(std::string("option '--diz-layout' takes joined or lines, not '") + text +
                         "'");
}

// The range is tested in config::days_value; an empty result becomes the refusal here.
int parse_days(const char* text) {
  if (auto days = config::days_value(text)) return *days;
  throw CommandLineError("option '--days' takes a number of days from 0 to " +
                         std::to_string(config::kMostNewFilesDays) + ", not '" + text + "'");
}

std::string parse_file(const char* option, const char* text) {
  // A required argument may still be empty, as in "--html=", which getopt_long accepts; it is
  // refused here, before the board is loaded.
  if (!*text)
    throw CommandLineError("option '" + std::string(option) + "' takes the name of a file");
  return text;
}

// getopt_long's values for the long options; they start above 0 and stay
// below the letters, so a refusal can tell them from a short option's letter.
enum OptionId {
  // Counting from 1 leaves 0 to the table's closing entry. The last value, 16, is well below '?',
  // which getopt_long returns for an option it refuses, so take_option can't mistake a refusal for
  // an option.
  kAll = 1,
  kDryRun,
  kCreateDirs,
  kWait,
  kHelp,
  kDiz,
  kNoDiz,
  kDizLayout,
  kDosNames,
  kNoDosNames,
  kNoLock,
  kDays,
  kOutput,
  kHtml,
  kHtmlDir,
  kShowMissing
};

// The options `command` takes, ended by the empty entry getopt_long looks for.
std::vector<option> command_options(const std::string& command, bool takes_areas, bool writes) {
  const bool lists = command == "all-files" || command == "new-files";
  // The null third field makes getopt_long return the fourth, the OptionId, instead of storing it
  // somewhere and returning 0.
  std::vector<option> options{{"help", no_argument, nullptr, kHelp}};
  if (takes_areas) options.push_back({"all", no_argument, nullptr, kAll});
  if (writes) {
    options.push_back({"dry-run", no_argument, nullptr, kDryRun});
    options.push_back({"wait", required_argument, nullptr, kWait});
    options.push_back({"no-lock", no_argument, nullptr, kNoLock});
  }
  if (lists) {
    options.push_back({"html", required_argument, nullptr, kHtml});
    options.push_back({"html-dir", required_argument, nullptr, kHtmlDir});
    options.push_back({"show-missing", no_argument, nullptr, kShowMissing});
  }
  if (command == "new-files") {
    options.push_back({"days", required_argument, nullptr, kDays});
    options.push_back({"output", required_argument, nullptr, kOutput});
  }
  if (command == "merge") {
    options.push_back({"create-dirs", no_argument, nullptr, kCreateDirs});
    options.push_back({"diz", no_argument, nullptr, kDiz});
    options.push_back({"no-diz", no_argument, nullptr, kNoDiz});
    options.push_back({"diz-layout", required_argument, nullptr, kDizLayout});
    options.push_back({"dos-names", no_argument, nullptr, kDosNames});
    options.push_back({"no-dos-names", no_argument, nullptr, kNoDosNames});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// Records one option getopt_long accepted, with its value where it takes one.
// False for anything getopt_long refused.
bool take_option(Parsed& parsed, int id, const char* value) {
  switch (id) {
    case kHelp:
      parsed.help = true;
      return true;
    case kAll:
      parsed.all = true;
      return true;
    case kDryRun:
      parsed.dry_run = true;
      return true;
    case kCreateDirs:
      parsed.create_dirs = true;
      return true;
    case kDiz:
    case kNoDiz:
      // Both options set the same field, so the later one wins: "--diz --no-diz" ends as false,
      // not as empty.
      parsed.diz = id == kDiz;
      return true;
    case kDizLayout:
      parsed.diz_layout = parse_diz_layout(value);
      return true;
    case kDosNames:
    case kNoDosNames:
      parsed.dos_names = id == kDosNames;
      return true;
    case kNoLock:
      parsed.no_lock = true;
      return true;
    case kWait:
      parsed.wait_seconds = parse_seconds(value);
      return true;
    case kDays:
      parsed.days = parse_days(value);
      return true;
    case kOutput:
      parsed.output = parse_file("--output", value);
      return true;
    case kHtml:
      parsed.html = parse_file("--html", value);
      return true;
    case kHtmlDir:
      parsed.html_dir = parse_file("--html-dir", value);
      return true;
    case kShowMissing:
      parsed.show_missing = true;
      return true;
    // The '?' of an unknown option, a missing value or a value given to an option without one ends
    // here, and parse words the refusal.
    default:
      return false;
  }
}

// The checks that look at the command line as a whole, once every option is read.
void check_whole_line(const std::string& command, bool takes_areas, const Parsed& parsed) {
  // The words must already be collected when this runs. "tic 5" stops here, since run_parsed
  // passes takes_areas as false for tic and the two lists.
  if (!takes_areas && !parsed.words.empty())
    throw CommandLineError(command + " takes no areas: '" + parsed.words[0] + "'");
  if (parsed.output && parsed.html)
    throw CommandLineError(command + ": give '--output' or '--html', not both");
  // With the check before it, this leaves at most one of the three destinations set, so write_list
  // can test them one after the other without losing one.
  if (parsed.html_dir && (parsed.output || parsed.html))
    throw CommandLineError(command + ": give '--html-dir' alone, without '--output' or '--html'");
  if (parsed.show_missing && !parsed.html && !parsed.html_dir)
    throw CommandLineError(command + ": '--show-missing' goes with '--html' or '--html-dir'");
}

// The options a command takes, as getopt_long reads them.
Parsed parse(const std::vector<std::string>& args, bool takes_areas, bool writes) {
  const std::vector<option> options = command_options(args[0], takes_areas, writes);
  // getopt_long wants an argv of writable strings and may reorder its pointers, while args is
  // const. The pointers lead into these copies, so copies must not change or go away before the
  // words are taken out below.
  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  // The closing null pointer is there as in main's argv, but argc doesn't count it. args[0], the
  // command, stands where a program's name would, and getopt_long skips it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);
  Parsed parsed;
  optind = 0;  // start afresh: another parse may have run in this process
  // Keeps getopt_long from printing its own message to stderr; the refusal is thrown below and
  // reaches the user through the Reporter.
  opterr = 0;
  for (;;) {
    int index = 0;
    // The empty string allows no short options, so "-n" is refused. Long names may be shortened as
    // far as they stay unique.
    int c = getopt_long(argc, argv.data(), "", options.data(), &index);
    if (c == -1) break;
    if (!take_option(parsed, c, optarg))
      throw CommandLineError(args[0] + ": " +
                             cli::option_refusal(argv[optind - 1], optopt, options));
  }
  // getopt_long has by now moved the words that are no options to the end, unless POSIXLY_CORRECT
  // is set, so areas may stand between options: "merge 3 --dry-run 5" gives the words 3 and 5.
  for (int i = optind; i < argc; ++i) parsed.words.push_back(argv[i]);
  check_whole_line(args[0], takes_areas, parsed);
  return parsed;
}

}  // namespace

// The match is exact, capitals included. A word added here also needs its own branch in
// run_parsed: one without a branch would fall through to write_list and be run as all-files.
bool is_command(const std::string& word) {
  return word == "merge" || word == "all-files" || word == "new-files" || word == "check" ||
         word == "purge" || word == "tic";
}

// Written by hand beside command_options; neither is made from the other, so a change to an option
// has to be made in both.
std::string usage() {
  return "Usage: qormgr merge AREA... | --all [--dry-run] [--create-dirs] [--diz | --no-diz]\n"
         "                    [--diz-layout=joined|lines] [--dos-names | --no-dos-names]\n"
         "                    [--wait SECONDS] [--no-lock]\n"
         "  or:  qormgr all-files [--html FILE | --html-dir DIR] [--dry-run] [--wait SECONDS]\n"
         "                        [--no-lock]\n"
         "  or:  qormgr new-files [--days N] [--output FILE | --html FILE | --html-dir DIR]\n"
         "                        [--dry-run]\n"
         "                        [--wait SECONDS] [--no-lock]\n"
         "  or:  qormgr check [AREA... | --all]\n"
         "  or:  qormgr purge AREA... | --all [--dry-run] [--wait SECONDS] [--no-lock]\n"
         "  or:  qormgr tic [--dry-run] [--wait SECONDS] [--no-lock]\n"
         "Run in the board's directory. An AREA is its number in the area list or its name.\n"
         "  merge      merge the new files of each area into its descriptions file (option 4)\n"
         "  all-files  write the all-files list (option 6)\n"
         "  new-files  write NEWFILES.TXT: the all-files list of the files changed in the last\n"
         "             days (new_files_days in .qormgr.ini, 7 unless set)\n"
         "  check      report, writing nothing, one finding a line of the kinds missing,\n"
         "             unlisted, twice, elsewhere (listed in another area too), orphan\n"
         "             (continuation lines at the top), wide (past 230 characters), utf8,\n"
         "             long (no DOS name of its own) and clash (names apart only in case)\n"
         "  purge      take the entries whose file is gone out of each descriptions file,\n"
         "             with their description lines (purge_keep in .qormgr.ini names\n"
         "             areas to leave alone)\n"
         "  tic        bring the files that came by file echo into their areas: each TIC\n"
         "             file in tic_inbound is checked, its file moved into the area that\n"
         "             tic_area links its echo to and listed with its description; a TIC\n"
         "             that fails goes into the hold folder with its file\n"
         "  --dry-run      write nothing; show each change as a unified diff (new-files and\n"
         "                 --html: the list or page itself)\n"
         "  --html FILE    write a web page of the areas' files to FILE instead of the list\n"
         "  --html-dir DIR write the web pages into DIR instead: index.html and one page an\n"
         "                 area (area-N.html, N the area's number)\n"
         "  --show-missing put the entries whose file is gone on the page too, marked\n"
         "  --days N       list the files changed since the start of the day N days ago\n"
         "  --output FILE  write the new-files list to FILE instead of NEWFILES.TXT\n"
         "  --create-dirs  create a missing files or list directory instead of skipping the area\n"
         "  --diz, --no-diz  take new files' descriptions from FILE_ID.DIZ in their archives,\n"
         "                 or not, whatever the board's setting says\n"
         "  --diz-layout=joined|lines  put a FILE_ID.DIZ of several lines on the entry's one\n"
         "                 line, or keep its lines as continuation lines under the entry\n"
         "  --dos-names, --no-dos-names  give new files whose names DOS cannot show an\n"
         "                 8.3 name on the disk first (the long name becomes the\n"
         "                 description), or not, whatever the board's setting says\n"
         "  --wait SECONDS wait that long for a manager that has the board open\n"
         "  --no-lock      go on without the board's lock where none can be held (the lock\n"
         "                 file is no regular file, the folder cannot be written, no locks)\n";
}

Reporter standard_reporter() {
  Reporter r;
  r.out = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); };
  r.err = [](std::string_view s) {
    // stdout may be buffered; flushing it first keeps a problem behind the results reported before
    // it when both streams go to the same place.
    std::fflush(stdout);
    std::fwrite(s.data(), 1, s.size(), stderr);
  };
  // Without a terminal on stderr the function stays empty, and Reporter::step then prints nothing.
  if (::isatty(2))
    r.progress = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); };
  return r;
}

namespace {

// The areas the command works on: merge those named or all of them, check
// those named or else every assigned one; the lists work on the whole board.
std::vector<int> command_areas(const std::string& command, const config::Board& board,
                               const Parsed& p) {
  // A bare "check" has to ask for all areas itself, because chosen_areas throws when it gets
  // neither names nor all.
  if (command == "check")
    return p.words.empty() && !p.all ? chosen_areas(board, {}, true)
                                     : chosen_areas(board, p.words, p.all);
  if (command == "merge" || command == "purge") return chosen_areas(board, p.words, p.all);
  // The lists and tic don't use the numbers, so empty is no error for them.
  return {};
}

// Makes sure merge has its folder for scratch files before the board is locked.
bool scratch_ready(const Reporter& report) {
  // The DosError is caught here and not left to run_command, so that the message can say that
  // nothing was merged. run_parsed ends with status 1 on false.
  try {
    scratch_root([&](const std::string& notice) { report.problem(notice); });
    return true;
  } catch (const platform::DosError& e) {
    report.problem(std::string("no folder for scratch files: ") + e.what() +
                   "; nothing was merged");
    return false;
  }
}

// Whether the run may go on with the board as `use` found it; says why not,
// and warns a dry run that a manager has the board open.
bool may_go_on(const BoardUse& use, const Reporter& report) {
  // InUse is the outcome BoardUse starts with and keeps when the wait runs out. Only Held and Free
  // get past the two refusals.
  if (use.outcome() == BoardUse::Outcome::InUse) {
    report.problem("the board is open in a manager; nothing was written");
    return false;
  }
  if (use.outcome() == BoardUse::Outcome::CannotLock) {
    report.problem("the board cannot be locked: " + use.why() +
                   "; it counts as in use and nothing was written (--no-lock goes on "
                   "without the lock)");
    return false;
  }
  // BoardUse sets this only for a run that writes nothing, so a writing run never gets the
  // warning.
  if (use.open_elsewhere())
    report.problem("the board is open in a manager; the dry run shows the files as they are now");
  return true;
}

// all-files or new-files: the list, or with --html the web page of it.
int write_list(const std::string& command, const config::Board& board, const Parsed& p,
               const Reporter& report) {
  // Empty stands for all-files, and this also picks the plain list below: "new-files --days 3"
  // holds 3 and goes to write_new_files, while all-files stays empty and goes to write_all_files.
  std::optional<int> days;
  // --days on the command line goes before the board's new_files_days.
  if (command == "new-files") days = p.days.value_or(board.settings.new_files_days);
  if (p.html) return write_html_list(board, {*p.html, days, p.dry_run, p.show_missing}, report);
  if (p.html_dir)
    return write_html_list(board, {*p.html_dir, days, p.dry_run, p.show_missing, true}, report);
  if (days) return write_new_files(board, {*days, p.output.value_or(""), p.dry_run}, report);
  return write_all_files(board, p.dry_run, report);
}

// The command's run from its parsed line; run_command turns what this throws
// into a message and an exit status.
int run_parsed(const std::string& command, const std::vector<std::string>& args,
               const Reporter& report) {
  const bool check = command == "check";
  const bool lists = command == "all-files" || command == "new-files";
  const bool tic = command == "tic";
  // The two flags are takes_areas and writes: check gives true and false, tic false and true,
  // merge and purge true for both.
  Parsed p = parse(args, !lists && !tic, !check);
  // The whole line has been checked by now, so "tic 5 --help" is refused, not answered. The board
  // isn't loaded yet, so the help needs no configuration in the directory.
  if (p.help) {
    report.out(usage());
    return 0;
  }
  // What a command leaves half written goes with it when a signal ends it.
  platform::remove_leftovers_on_end_signals();
  config::Board board = ready_board();
  for (std::string_view file : board.partly_read)
    report.problem(std::string(file) + ": only the first 64 KiB read");
  // Done before the scratch folder and the lock, so a mistyped area ends the run with status 2 and
  // touches neither.
  const std::vector<int> areas = command_areas(command, board, p);
  if (check && areas.empty()) {
    report.problem("no file area is assigned on this board; nothing to check");
    return 1;
  }
  // The check returns before BoardUse is made: it neither waits for a manager nor takes the lock.
  if (check) return check_areas(board, areas, report);
  // A nightly run on a board without areas is told so, not passed over in silence.
  if (board.areas.count() == 0) {
    report.problem("no file area is assigned on this board");
    return 1;
  }
  if (command == "merge" && !scratch_ready(report)) return 1;

  // Held until the command is done: the lock, where one is taken, lives in it.
  BoardUse use(p.wait_seconds, !p.dry_run, p.no_lock);
  if (!may_go_on(use, report)) return 1;
  if (command == "merge")
    return merge_areas(board, areas,
                       {.dry_run = p.dry_run,
                        .create_dirs = p.create_dirs,
                        .diz = p.diz,
                        .diz_layout = p.diz_layout,
                        .dos_names = p.dos_names},
                       report);
  if (command == "purge") return purge_areas(board, areas, p.dry_run, report);
  if (tic) return process_tics(board, {p.dry_run}, report);
  return write_list(command, board, p, report);
}

}  // namespace

int run_command(const std::vector<std::string>& args, const Reporter& report) {
  // at() throws on an empty list, and outside the try, so the caller must pass at least the
  // command's word.
  const std::string& command = args.at(0);
  try {
    return run_parsed(command, args, report);
  } catch (const CommandLineError& e) {
    // CommandLineError derives from UsageError, so its handler has to come first; after the other
    // it would never be reached and the pointer to --help would be lost.
    report.problem(std::string(e.what()) + "\nTry 'qormgr --help' for more information.");
    return 2;
  } catch (const UsageError& e) {
    report.problem(e.what());
    return 2;
  } catch (const platform::DosError& e) {
    report.problem(e.coded());
    return 1;
  } catch (const std::bad_alloc&) {
    // The stack has been unwound by now, so the BoardUse in run_parsed is already gone when this
    // is reported.
    report.problem("out of memory; the run was stopped");
    return 1;
  }
}

}  // namespace batch
