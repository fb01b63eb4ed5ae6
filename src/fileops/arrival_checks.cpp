// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/arrival_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/line_store.h"
#include "fileops/area_entry_rule.h"
#include "fileops/board_index.h"
#include "fileops/dos_renames.h"
#include "fileops/long_name_text.h"
#include "fileops/merge_rules.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/program.h"
#include "platform/sha256.h"

namespace fileops {

namespace {

using Digest = std::array<std::uint8_t, 32>;

// Each name that the entries of an area's descriptions file give (as
// entry_name gives it), column-two entries of its leading block included.
template <class Visit>
void visit_entry_names(const config::Area& area, const std::string& base_path,
                       const descriptions::TagList& tags, const Visit& visit) {
  // Decides which new files in an area's files directory are to be held back from a merge, and
  // why. check_arrivals gathers the unlisted files, sets aside those changed too recently, and
  // runs the chosen checks on the rest: archive test, scan, name listed in another area, same
  // bytes as another file. The first check to give a reason settles a file's fate, and an empty
  // reason lets it pass. arrival_finding puts one file through the same checks and returns the
  // reason without moving the file. Both take the duplicate data from a BoardIndex and save it
  // unless the run is dry.
  descriptions::LineStore store;
  try {
    const std::string host = platform::resolve(config::descriptions_file_path(area, base_path));
    if (!platform::file_is_there(host)) return;
    store.append_file(host);
  } catch (const platform::DosError&) {
    return;
  }
  descriptions::visit_entry_names(store.lines, area_entry_rule(area, base_path, tags),
                                  [&](std::string_view name, std::size_t) { visit(name); });
}

// The DOS names (as dos_name_key makes them) that the entries of an area give.
std::unordered_set<std::string> entry_keys(const config::Area& area, const std::string& base_path,
                                           const descriptions::TagList& tags) {
  std::unordered_set<std::string> keys;
  visit_entry_names(area, base_path, tags,
                    [&](std::string_view name) { keys.insert(descriptions::dos_name_key(name)); });
  return keys;
}

// No digest means the file could not be read; same_bytes then treats it as matching nothing.
std::optional<Digest> digest_of(const std::string& host_path) {
  try {
    return platform::sha256_of_file(host_path);
  } catch (const platform::DosError&) {
    return std::nullopt;
  }
}

struct NewFile {
  std::string listed;  // as the listing gives it
  std::string host_path;
  off_t size = 0;
};

std::string integrity_finding(const ArrivalSettings& settings, const NewFile& file,
                              archives::Clock::time_point merge_end, ArrivalReport& report) {
  archives::TestLimits limits = settings.archive_limits;
  // The earlier of the two ends counts, so archives tested in one merge share its deadline instead
  // of each getting the full time.
  limits.merge_end = std::min(limits.merge_end, merge_end);
  const archives::ArchiveTest t = archives::test_archive(file.host_path, limits);
  switch (t.result) {
    case archives::ArchiveTest::Result::Damaged:
      return "damaged archive: " + t.detail;
    case archives::ArchiveTest::Result::NotTested:
      // An archive that could not be tested is noted in the report but not held for it.
      report.notes.emplace_back(file.listed, "not tested: " + t.detail);
      break;
    case archives::ArchiveTest::Result::Sound:
    case archives::ArchiveTest::Result::NotAnArchive:
      break;
  }
  return {};
}

// The bytes of the board's files, looked at only for the sizes of new files.
class BoardBytes {
 public:
  BoardBytes(const config::BoardArea& board, const std::vector<NewFile>& files, BoardIndex& known) {
    // The sizes must be known before the directories are visited, as they pick the candidates: for
    // a new file of 1000 bytes, just the board's files of 1000 bytes are kept for comparison.
    for (const NewFile& f : files) sizes_.insert(f.size);
    // Each files directory once, even when areas share one.
    std::unordered_set<std::string> seen;
    for (int n = 1; n <= board.board.areas.count(); ++n) {
      const config::Area& area = board.board.areas[n];
      std::string dos, host;
      try {
        dos = config::files_directory_path(area, board.base_path());
        host = platform::resolve(dos);
      } catch (const platform::DosError&) {
        continue;
      }
      if (!seen.insert(host).second) continue;
      const auto wanted = [&](off_t size) { return sizes_.count(size) > 0; };
      const auto take = [&](const BoardIndex::File& f) {
        if (wanted(f.size))
          candidates_.push_back({host + "/" + std::string(f.host_name), dos + std::string(f.listed),
                                 f.size, std::nullopt});
      };
      // The area being merged changes at each merge: it is looked at now.
      if (n == board.number)
        BoardIndex::visit_directory(host, take);
      else
        known.visit_files(host, wanted, take);
    }
  }

  // The DOS path of a file of the board with the new file's bytes: one
  // listed, or a new one checked before it and not held (of two new copies
  // the first stays).
  std::string same_bytes(const NewFile& file, const std::vector<std::string>& not_yet,
                         const std::vector<std::string>& held_paths) {
    // Digests are made at the first comparison that needs them. The new file's is reused for the
    // whole call, and a candidate's stays with it for later new files of the same size.
    std::optional<Digest> own;
    auto among = [](const std::vector<std::string>& paths, const std::string& p) {
      return std::find(paths.begin(), paths.end(), p) != paths.end();
    };
    for (Candidate& c : candidates_) {
      if (c.size != file.size || c.host_path == file.host_path) continue;
      // Take identical new files A and B, checked in that order. For A, B is still in not_yet and
      // is passed over, so A stays. For B, A is in neither list and matches. Had A been held, B
      // would not be matched against it.
      if (among(held_paths, c.host_path) || among(not_yet, c.host_path)) continue;
      if (!own) own = digest_of(file.host_path);
      if (!c.digest) c.digest = digest_of(c.host_path);
      if (own && c.digest && *own == *c.digest) return c.dos_path;
    }
    return {};
  }

 private:
  struct Candidate {
    std::string host_path;
    std::string dos_path;
    off_t size;
    std::optional<Digest> digest;
  };
  std::unordered_set<off_t> sizes_;
  std::vector<Candidate> candidates_;
};

// Of the names (DOS names as dos_name_key makes them), those that another
// area lists, each with the first such area's name.
std::unordered_map<std::string, std::string> names_elsewhere(const config::BoardArea& board,
                                                             const std::vector<NewFile>& files,
                                                             BoardIndex& known) {
  std::unordered_map<std::string, std::string> named;
  std::unordered_set<std::string> wanted;
  // Both sides are compared as DOS name keys, not as the text of the listing.
  for (const NewFile& f : files) wanted.insert(descriptions::dos_name_key(f.listed));
  const std::string own = config::descriptions_file_path(board.area, board.base_path());
  for (int n = 1; n <= board.board.areas.count() && !wanted.empty(); ++n) {
    const config::Area& area = board.board.areas[n];
    // An area that shares this area's descriptions file is not another area here; otherwise its
    // entries would count as listed elsewhere.
    if (n == board.number || config::descriptions_file_path(area, board.base_path()) == own)
      continue;
    std::string host;
    try {
      host = platform::resolve(config::descriptions_file_path(area, board.base_path()));
    } catch (const platform::DosError&) {
      continue;
    }
    // The binary search below relies on these keys being in ascending order, while the callback
    // collects them in the order of the file.
    const std::vector<std::string_view> keys = known.names_of(host, [&] {
      std::vector<std::string> read;
      visit_entry_names(area, board.base_path(), board.tags(), [&](std::string_view name) {
        read.push_back(descriptions::dos_name_key(name));
      });
      return read;
    });
    for (const std::string& key : wanted)
      if (!named.count(key) && std::binary_search(keys.begin(), keys.end(), std::string_view(key)))
        named.emplace(key, area.name);
  }
  return named;
}

std::string trimmed_name(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

// The archive limits and the merge time are not set here and keep their defaults. The scan limit
// is given in seconds but stored in milliseconds, hence the division by 1000 in scan_finding's
// message.
ArrivalSettings ArrivalSettings::of(const config::BoardSettings& board) {
  ArrivalSettings s;
  s.integrity = board.check_integrity;
  s.scan = board.check_scan;
  s.dupes = board.check_dupes;
  s.scan_command = board.scan_command;
  s.scan_time = std::chrono::seconds(board.scan_seconds);
  return s;
}

// Names files that stay out of the merge for different reasons: still settling, held, or due to be
// held but not moved.
std::vector<std::string> ArrivalReport::left_out() const {
  std::vector<std::string> names = waiting;
  for (const HeldUpload& h : held) names.push_back(h.name);
  for (const HeldUpload& h : unmoved) names.push_back(h.name);
  return names;
}

namespace {

// The words of a scan command (blanks part them, double quotes group them),
// "{}" in each replaced by the file's host path, or the path added last
// when no word holds "{}".
std::vector<std::string> scan_words(const std::string& command, const std::string& host_path) {
  // The command scan -r "my dir" {} with the path /a/B.ZIP gives four words: scan, -r, my dir and
  // /a/B.ZIP. A pair of quotes with nothing between them gives an empty word, and a quote left
  // open takes the rest of the command.
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  // The path goes in after the command is split, so blanks in it do not break it into several
  // arguments.
  bool placed = false;
  for (std::string& w : words)
    for (std::size_t at; (at = w.find("{}")) != std::string::npos; placed = true)
      w.replace(at, 2, host_path);
  if (!placed && !words.empty()) words.push_back(host_path);
  return words;
}

// The reason a scan holds a file for, or empty when it found the file clean.
std::string scan_finding(const ArrivalSettings& settings, const std::string& host_path) {
  // Apart from exit status 0 within the time limit, each outcome returns a reason. A scanner that
  // is not set, cannot start, runs too long or ends with an unexpected status therefore gets the
  // file held, not passed.
  const std::vector<std::string> words = scan_words(settings.scan_command, host_path);
  if (words.empty()) return "not scanned: no scan_command is set";
  platform::TimedRun run;
  try {
    run = platform::run_with_time_limit(words, settings.scan_time);
  } catch (const platform::DosError& e) {
    return "not scanned: cannot start " + words.front() + ": " + e.what();
  }
  // Output without a newline is taken whole, because find then returns npos. A carriage return
  // before the newline is dropped.
  std::string first = run.output.substr(0, run.output.find('\n'));
  if (!first.empty() && first.back() == '\r') first.pop_back();
  // The scanner's words go into a descriptions file and onto the screen:
  // no control byte of them does.
  first = printable_host_name(first).substr(0, 200);
  if (run.timed_out)
    return "not scanned: the scanner took longer than " +
           std::to_string(settings.scan_time.count() / 1000) + " s";
  if (run.status == 0) return {};
  // For /a/B.ZIP, the line "/a/B.ZIP: Some.Name FOUND" becomes "found: Some.Name". Output in
  // another form is kept as it stands.
  if (run.status == 1) {
    // ClamAV's line: "PATH: SIGNATURE FOUND".
    if (first.rfind(host_path + ": ", 0) == 0) first.erase(0, host_path.size() + 2);
    if (first.size() > 6 && first.compare(first.size() - 6, 6, " FOUND") == 0)
      first.resize(first.size() - 6);
    return "found: " + (first.empty() ? std::string("(the scanner named nothing)") : first);
  }
  return "not scanned: the scanner ended with status " + std::to_string(run.status) +
         (first.empty() ? std::string() : " (" + first + ")");
}

}  // namespace

// A null hold makes this a dry run: the same checks run and the findings are reported, but no file
// is moved. A files directory that cannot be resolved throws DosError to the caller.
ArrivalReport check_arrivals(const config::BoardArea& board, const ArrivalSettings& settings,
                             const HoldFolder* hold, std::time_t now) {
  ArrivalReport report;
  if (!settings.any()) return report;
  const std::string files_dos = config::files_directory_path(board.area, board.base_path());
  const std::string files_host = platform::resolve(files_dos);
  const std::unordered_set<std::string> listed =
      entry_keys(board.area, board.base_path(), board.tags());
  const descriptions::LineStarts own = unlisted_starts(board.traps(), board.area.list_file_name);
  std::vector<NewFile> files;
  platform::visit_dos_view(files_host, [&](const platform::DosEntry& e) {
    if (e.is_directory) return;
    const std::string name = listed_name(e.dos);
    // Names that match one of the board's own starts, and names already listed in this area, are
    // not arrivals.
    if (own.begins(name) || listed.count(descriptions::dos_name_key(name))) return;
    const std::string path = files_host + "/" + e.host_name;
    struct stat st;
    // A file that has gone since the directory was read, or that is not a regular file, is passed
    // over without a note.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // A file changed this recently may still be being written, so it waits and goes through no
    // check. A modification time in the future gives a negative age and waits as well.
    if (now - st.st_mtime < kSettleSeconds) {
      report.waiting.push_back(name);
      return;
    }
    files.push_back({name, path, st.st_size});
  });
  if (files.empty()) return report;

  // Taken once, before the loop, so that the archive tests of the whole merge draw on one time
  // allowance.
  const auto merge_end = archives::Clock::now() + settings.merge_time;
  std::optional<BoardBytes> bytes;
  std::unordered_map<std::string, std::string> elsewhere;
  if (settings.dupes) {
    // The index is needed just while the two lookups are built. BoardBytes copies what it takes
    // from it and can outlive this block.
    BoardIndex known{std::string(kBoardIndexFile)};
    bytes.emplace(board, files, known);
    elsewhere = names_elsewhere(board, files, known);
    // A dry run writes nothing, not even the manager's own file.
    if (hold) known.save();
  }
  std::vector<std::string> held_paths, not_yet;
  // Starts with every new file and loses one at each turn of the loop below, so that same_bytes
  // can tell files already checked from those still to come.
  for (const NewFile& f : files) not_yet.push_back(f.host_path);
  const std::string from = trimmed_name(board.area.name);
  for (const NewFile& f : files) {
    not_yet.erase(std::find(not_yet.begin(), not_yet.end(), f.host_path));
    // A later check runs only while this is empty, so the report gives one reason per file, from
    // the first check that found something.
    std::string reason;
    if (settings.integrity) reason = integrity_finding(settings, f, merge_end, report);
    if (reason.empty() && settings.scan) reason = scan_finding(settings, f.host_path);
    if (reason.empty() && settings.dupes) {
      if (auto it = elsewhere.find(descriptions::dos_name_key(f.listed)); it != elsewhere.end())
        reason = "name listed in " + trimmed_name(it->second);
    }
    if (reason.empty() && settings.dupes) {
      const std::string same = bytes->same_bytes(f, not_yet, held_paths);
      if (!same.empty()) reason = "same bytes as " + same;
    }
    if (reason.empty()) continue;
    HeldUpload held{f.listed, reason, {}};
    if (!hold) {
      report.held.push_back(held);
      // Recorded in a dry run too, so that later copies of this file are judged as they would be
      // in a real one.
      held_paths.push_back(f.host_path);
      continue;
    }
    try {
      held.held_as = hold_file(*hold, f.host_path, from, reason, now);
      report.held.push_back(held);
    } catch (const platform::DosError& e) {
      // A failed move does not let the file pass. It goes into unmoved, with the error added to
      // its reason, and left_out still names it.
      held.reason += " (not moved into " + hold->dos_dir + ": " + e.what() + ")";
      report.unmoved.push_back(held);
    }
    // Also done after a failed move: the file is still in the directory, but a later copy must not
    // be held as a duplicate of a file that is itself left out.
    held_paths.push_back(f.host_path);
  }
  return report;
}

std::string arrival_finding(const config::BoardArea& board, const ArrivalSettings& settings,
                            const std::string& host_path, const std::string& name,
                            ArrivalReport& report, bool dry_run) {
  struct stat st;
  // Without a regular file at the path there is nothing to check, and the empty result reads as no
  // finding.
  if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const NewFile file{name, host_path, st.st_size};
  std::string reason;
  if (settings.integrity)
    reason =
        integrity_finding(settings, file, archives::Clock::now() + settings.merge_time, report);
  if (reason.empty() && settings.scan) reason = scan_finding(settings, host_path);
  if (reason.empty() && settings.dupes) {
    BoardIndex known{std::string(kBoardIndexFile)};
    const auto elsewhere = names_elsewhere(board, {file}, known);
    if (auto it = elsewhere.find(descriptions::dos_name_key(name)); it != elsewhere.end())
      reason = "name listed in " + trimmed_name(it->second);
    // Built even when the name has already given a reason, so the index has been through both
    // lookups before it is saved. The bytes are compared only if there is no reason yet.
    BoardBytes bytes(board, {file}, known);
    if (!dry_run) known.save();
    if (reason.empty()) {
      // Both lists are empty because a single file is checked: no other is waiting its turn or
      // held, and its own path is skipped inside same_bytes.
      const std::string same = bytes.same_bytes(file, {}, {});
      if (!same.empty()) reason = "same bytes as " + same;
    }
  }
  return reason;
}

}  // namespace fileops
