#include "batch/batch.h"

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "batch/all_files_command.h"
#include "batch/board_use.h"
#include "batch/check_command.h"
#include "batch/html_list_command.h"
#include "batch/merge_command.h"
#include "batch/new_files_command.h"
#include "platform/dos_error.h"

namespace batch {

namespace {

struct Parsed {
  bool help = false;
  bool all = false;
  bool dry_run = false;
  bool create_dirs = false;
  std::optional<bool> diz;
  int wait_seconds = 0;
  std::optional<int> days;
  std::optional<std::string> output, html;
  std::vector<std::string> words;
};

int parse_seconds(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (!*text || *end || n < 0 || n > 86400)
    throw UsageError(std::string("--wait takes a number of seconds from 0 to 86400, not \"") +
                     text + "\"");
  return static_cast<int>(n);
}

int parse_days(const char* text) {
  if (auto days = config::days_value(text)) return *days;
  throw UsageError("--days takes a number of days from 0 to " +
                   std::to_string(config::kMostNewFilesDays) + ", not \"" + text + "\"");
}

std::string parse_file(const char* option, const char* text) {
  if (!*text) throw UsageError(std::string(option) + " takes the name of a file");
  return text;
}

// The options a command takes, as getopt_long reads them.
Parsed parse(const std::vector<std::string>& args, bool takes_areas, bool writes) {
  enum { kAll = 1, kDryRun, kCreateDirs, kWait, kHelp, kDiz, kNoDiz, kDays, kOutput, kHtml };
  const bool lists = args[0] == "all-files" || args[0] == "new-files";
  std::vector<option> options{{"help", no_argument, nullptr, kHelp}};
  if (takes_areas) options.push_back({"all", no_argument, nullptr, kAll});
  if (writes) {
    options.push_back({"dry-run", no_argument, nullptr, kDryRun});
    options.push_back({"wait", required_argument, nullptr, kWait});
  }
  if (lists) options.push_back({"html", required_argument, nullptr, kHtml});
  if (args[0] == "new-files") {
    options.push_back({"days", required_argument, nullptr, kDays});
    options.push_back({"output", required_argument, nullptr, kOutput});
  }
  if (takes_areas && writes) {
    options.push_back({"create-dirs", no_argument, nullptr, kCreateDirs});
    options.push_back({"diz", no_argument, nullptr, kDiz});
    options.push_back({"no-diz", no_argument, nullptr, kNoDiz});
  }
  options.push_back({nullptr, 0, nullptr, 0});

  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  Parsed parsed;
  optind = 0;  // start afresh: another parse may have run in this process
  opterr = 0;
  for (;;) {
    int index = 0;
    int c =
        getopt_long(static_cast<int>(argv.size() - 1), argv.data(), ":", options.data(), &index);
    if (c == -1) break;
    switch (c) {
      case kHelp:
        parsed.help = true;
        break;
      case kAll:
        parsed.all = true;
        break;
      case kDryRun:
        parsed.dry_run = true;
        break;
      case kCreateDirs:
        parsed.create_dirs = true;
        break;
      case kDiz:
        parsed.diz = true;
        break;
      case kNoDiz:
        parsed.diz = false;
        break;
      case kWait:
        parsed.wait_seconds = parse_seconds(optarg);
        break;
      case kDays:
        parsed.days = parse_days(optarg);
        break;
      case kOutput:
        parsed.output = parse_file("--output", optarg);
        break;
      case kHtml:
        parsed.html = parse_file("--html", optarg);
        break;
      case ':':
        throw UsageError(args[0] + ": " + std::string(argv[optind - 1]) + " needs a value");
      default:
        throw UsageError(args[0] + ": unknown option \"" + std::string(argv[optind - 1]) + "\"");
    }
  }
  for (int i = optind; i < static_cast<int>(argv.size() - 1); ++i) parsed.words.push_back(argv[i]);
  if (!takes_areas && !parsed.words.empty())
    throw UsageError(args[0] + " takes no areas: \"" + parsed.words[0] + "\"");
  if (parsed.output && parsed.html)
    throw UsageError(args[0] + ": give --output or --html, not both");
  return parsed;
}

}  // namespace

bool is_command(const std::string& word) {
  return word == "merge" || word == "all-files" || word == "new-files" || word == "check";
}

std::string usage() {
  return "usage: qormgr merge AREA... | --all [--dry-run] [--create-dirs] [--diz | --no-diz]\n"
         "                    [--wait SECONDS]\n"
         "       qormgr all-files [--html FILE] [--dry-run] [--wait SECONDS]\n"
         "       qormgr new-files [--days N] [--output FILE | --html FILE] [--dry-run]\n"
         "                        [--wait SECONDS]\n"
         "       qormgr check [AREA... | --all]\n"
         "Run in the board's directory. An AREA is its number in the area list or its name.\n"
         "  merge      merge the new files of each area into its descriptions file (option 4)\n"
         "  all-files  write the all-files list (option 6)\n"
         "  new-files  write NEWFILES.TXT: the all-files list of the files changed in the last\n"
         "             days (new_files_days in .qormgr.ini, 7 unless set)\n"
         "  check      report missing, unlisted, doubled, wide and UTF-8 lines; writes nothing\n"
         "  --dry-run      write nothing; show each change as a unified diff (new-files and\n"
         "                 --html: the list or page itself)\n"
         "  --html FILE    write a web page of the areas' files to FILE instead of the list\n"
         "  --days N       list the files changed since the start of the day N days ago\n"
         "  --output FILE  write the new-files list to FILE instead of NEWFILES.TXT\n"
         "  --create-dirs  create a missing files or list directory instead of skipping the area\n"
         "  --diz, --no-diz  take new files' descriptions from FILE_ID.DIZ in their archives,\n"
         "                 or not, whatever the board's setting says\n"
         "  --wait SECONDS wait that long for a manager that has the board open\n";
}

Reporter standard_reporter() {
  Reporter r;
  r.out = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); };
  r.err = [](std::string_view s) {
    std::fflush(stdout);
    std::fwrite(s.data(), 1, s.size(), stderr);
  };
  if (::isatty(2))
    r.progress = [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); };
  return r;
}

int run_command(const std::vector<std::string>& args, const Reporter& report) {
  const std::string& command = args.at(0);
  try {
    const bool check = command == "check";
    const bool lists = command == "all-files" || command == "new-files";
    Parsed p = parse(args, !lists, !check);
    if (p.help) {
      report.out(usage());
      return 0;
    }
    Board board = load_board();
    std::vector<int> areas;
    if (command == "check")
      areas = p.words.empty() && !p.all ? chosen_areas(board, {}, true)
                                        : chosen_areas(board, p.words, p.all);
    else if (command == "merge")
      areas = chosen_areas(board, p.words, p.all);
    if (check) return check_areas(board, areas, report);

    BoardUse use(p.wait_seconds, !p.dry_run);
    if (!use.held()) {
      report.problem("the board is open in a manager; nothing was written");
      return 1;
    }
    if (command == "merge")
      return merge_areas(board, areas, {p.dry_run, p.create_dirs, p.diz}, report);
    std::optional<int> days;
    if (command == "new-files") days = p.days.value_or(board.settings.new_files_days);
    if (p.html) return write_html_list(board, {*p.html, days, p.dry_run}, report);
    if (days) return write_new_files(board, {*days, p.output.value_or(""), p.dry_run}, report);
    return write_all_files(board, p.dry_run, report);
  } catch (const UsageError& e) {
    report.problem(e.what());
    return 2;
  } catch (const platform::DosError& e) {
    report.problem(std::string("error ") + std::to_string(e.code()) + " (" + e.what() + ")");
    return 1;
  }
}

}  // namespace batch
