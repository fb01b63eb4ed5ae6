// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/tic_command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <variant>

#include "archives/description_entry.h"
#include "archives/file_crc.h"
#include "batch/tic_echo.h"
#include "batch/unified_diff.h"
#include "descriptions/blocks.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/line_store.h"
#include "fileops/area_entry_rule.h"
#include "fileops/arrival_checks.h"
#include "fileops/diz_entry.h"
#include "fileops/dos_renames.h"
#include "fileops/hold_folder.h"
#include "fileops/merge_operation.h"
#include "fileops/tic_file.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

namespace {

using fileops::TicFile;

// Why a TIC is held; `file` tells whether its file goes with it.
struct Refusal {
  std::string reason;
  // False when the TIC could not be parsed, its file name is a path or the file is not a regular
  // one; the TIC then goes into the hold folder alone.
  bool with_file = true;
};

// One TIC's work once it is checked: where its file goes and as what.
struct Placing {
  TicFile tic;
  int area = 0;
  std::string from;    // the file in the inbound folder; empty when it is in its area already
  std::string name;    // its host name in the area
  std::string listed;  // its DOS name, as its entry names it
  std::vector<std::string> replaced;  // host names of the area's files it replaces
};

// Takes one TIC at a time through process(): the text is read and parsed, check() answers with a
// Placing or a Refusal, and place() or hold() acts on it. Board, request and report are kept as
// references and must outlive the run.
class TicRun {
 public:
  TicRun(const config::Board& board, const TicRequest& request, const Reporter& report,
         std::string inbound)
      : board_(board),
        request_(request),
        report_(report),
        inbound_(std::move(inbound)),
        hold_(fileops::hold_folder(board.settings.hold_dir, board.cfg.base_path)),
        checks_(fileops::ArrivalSettings::of(board.settings)) {}

  // False when the TIC was held or stopped by a fault.
  bool process(const std::string& tic_name) {
    const std::string tic_path = inbound_ + "/" + tic_name;
    std::string text;
    try {
      text = read_tic_text(tic_path);
    } catch (const platform::DosError& e) {
      // Nothing was parsed and hold() is not called, so the TIC stays in the inbound folder.
      report_.problem("TIC " + printable(tic_name) + ": cannot be read: " + e.coded());
      return false;
    }
    const fileops::TicRead read = fileops::read_tic(text);
    if (!read.tic) return hold(tic_name, nullptr, {read.fault, false});
    const TicFile& tic = *read.tic;
    std::variant<Placing, Refusal> checked = check(tic);
    if (auto* refused = std::get_if<Refusal>(&checked)) return hold(tic_name, &tic, *refused);
    // place() deletes the TIC as its last step, so an exception from an earlier step leaves it for
    // a later run to pick up.
    try {
      return place(tic_name, std::get<Placing>(checked));
    } catch (const platform::DosError& e) {
      report_.problem("TIC " + printable(tic_name) + ": " + e.coded() + "; left in the inbound");
      return false;
    } catch (const platform::FileChanged&) {
      report_.problem("TIC " + printable(tic_name) +
                      ": a descriptions file was changed by another program meanwhile; left in "
                      "the inbound");
      return false;
    }
  }

 private:
  static std::string read_tic_text(const std::string& path) {
    // With O_NOFOLLOW a TIC name that is a symbolic link fails to open instead of being followed.
    const int fd = platform::open_regular(path, O_RDONLY | O_NOFOLLOW);
    std::string text;
    char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Bounds the memory used: the text never grows past kMaxTicBytes by more than one buffer of
      // 16384 bytes.
      if (text.size() > fileops::kMaxTicBytes) break;
    }
    ::close(fd);
    return text;
  }

  // Everything that can refuse the TIC, before anything moves.
  std::variant<Placing, Refusal> check(const TicFile& tic) {
    // Comes first because the name is used below to build paths in the area's folder.
    if (!fileops::is_plain_file_name(tic.file)) return Refusal{"file name is a path", false};
    const std::optional<int> area = echo_area(board_, tic.area);
    if (!area) return Refusal{"unknown echo " + printable(tic.area)};
    if (!password_right(board_.settings, tic))
      return Refusal{"wrong password from " + printable(tic.from)};
    Placing p;
    p.tic = tic;
    p.area = *area;
    // The name in the area may differ from the one in the TIC, so the inbound folder is searched
    // for tic.file and the area for p.name.
    p.name = area_name_for(tic.file);
    p.listed = listed_name_of(p.name);
    const std::string files = files_host(*area);
    const std::optional<std::string> in_inbound = file_in(inbound_, tic.file);
    const std::optional<std::string> in_area = file_in(files, p.name);
    if (!in_inbound) {
      // A run stopped after the move: the file is in its area already.
      if (in_area && matches(tic, files + "/" + *in_area)) {
        // The name as the folder has it, which may differ in case. p.from and p.replaced stay
        // empty, so place() holds and moves nothing, and only writes the entry and removes the
        // TIC.
        p.name = *in_area;
        return p;
      }
      return Refusal{"no such file " + printable(tic.file)};
    }
    p.from = inbound_ + "/" + *in_inbound;
    struct stat st;
    // lstat looks at the name itself, so a link put there since file_in() looked is refused too.
    if (::lstat(p.from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return Refusal{printable(tic.file) + " is no regular file", false};
    // The cheap test before the CRC, which needs the whole file read. A TIC that gives no size
    // skips it.
    if (tic.size && static_cast<std::uint64_t>(st.st_size) != *tic.size)
      return Refusal{"size " + std::to_string(*tic.size) + " expected, " +
                     std::to_string(st.st_size) + " found"};
    if (tic.crc) {
      const std::uint32_t found = archives::crc32_of_file(p.from);
      if (found != *tic.crc)
        return Refusal{"CRC " + hex8(*tic.crc) + " expected, " + hex8(found) + " found"};
    }
    // A file of the same name in the area refuses the TIC unless Replaces names it. With NEWS.ZIP
    // there, Replaces NEWS.* lets a new NEWS.ZIP pass, since place() holds the old one before the
    // move.
    p.replaced = replaced_files(files, tic.replaces);
    if (in_area && std::find(p.replaced.begin(), p.replaced.end(), *in_area) == p.replaced.end())
      return Refusal{"already in " + area_label(board_.areas[*area])};
    fileops::ArrivalReport notes;
    // Run last, on a file whose size and CRC already agree with the TIC. An empty finding means
    // the file passes.
    const std::string finding = fileops::arrival_finding(merge_board(*area), checks_, p.from,
                                                         p.listed, notes, request_.dry_run);
    // Reported before the finding is looked at, so the notes appear for a refused file as well.
    for (const auto& [name, note] : notes.notes)
      report_.result(area_label(board_.areas[*area]) + ": " + name + ": " + note);
    if (!finding.empty()) return Refusal{finding};
    return p;
  }

  // The dry run and the real run both take the new text from descriptions_after(), so the diff
  // shown comes from the same computation as the lines written.
  bool place(const std::string& tic_name, const Placing& p) {
    const config::Area& area = board_.areas[p.area];
    const std::string label = area_label(area);
    const std::string files = files_host(p.area);
    const std::string echo = printable(p.tic.area);
    const std::string host =
        platform::resolve(config::descriptions_file_path(area, board_.cfg.base_path));
    if (request_.dry_run) {
      report_.result(label + ": " + printable(p.listed) + " would be added from " + echo);
      for (const std::string& r : p.replaced)
        report_.result(label + ": " + printable(r) + " would be replaced and held");
      // An area without a descriptions file yet is compared with empty text.
      const bool existed = platform::file_is_there(host);
      const std::string before = existed ? platform::read_whole_file(host) : std::string();
      const std::string after = descriptions_after(p, host).bytes;
      if (after != before) report_.out(unified_diff(before, after, patch_name(host), existed));
      return true;
    }
    // Before the move, because a replaced file may have the very name the new one takes.
    for (const std::string& r : p.replaced)
      fileops::hold_file(hold_, files + "/" + r, "echo " + echo,
                         "replaced by " + printable(p.listed) + " from " + echo);
    // p.from is empty when an earlier run already moved the file. A false result becomes a
    // DosError, so process() reports it and the TIC stays.
    if (!p.from.empty() && !fileops::move_file_to(p.from, files + "/" + p.name))
      throw platform::DosError(platform::code::kAccessError, files + "/" + p.name);
    const Written after = descriptions_after(p, host);
    // Hands over the identity taken before the file was read along with the new lines; process()
    // reports a FileChanged and leaves the TIC in the inbound folder.
    descriptions::write_descriptions(host, after.views, after.ends, after.read_from);
    ::unlink((inbound_ + "/" + tic_name).c_str());
    report_.result(label + ": " + printable(p.listed) + " added from " + echo);
    return true;
  }

  // The area's descriptions file with the replaced files' blocks and any
  // earlier entry of the file taken out, and the file's entry placed.
  struct Written {
    std::vector<std::string> lines;
    // These point into lines. Moving a Written keeps them valid, as the strings stay where they
    // are, but the views of a copy would still point into the original.
    std::vector<std::string_view> views;
    // The whole text with its line ends, for the dry run's diff; the real write uses views.
    std::string bytes;
    // CR LF stands for an area that has no descriptions file yet; otherwise the file's own line
    // ends replace it.
    platform::LineEnds ends = platform::LineEnds::CrLf;
    platform::FileIdentity read_from;
  };
  Written descriptions_after(const Placing& p, const std::string& host) const {
    const config::Area& area = board_.areas[p.area];
    Written w;
    descriptions::LineStore store;
    if (platform::file_is_there(host)) {
      // Taken before the content is read, so that a change between the two steps shows as a
      // different identity and is not missed.
      w.read_from = platform::identity_of(host);
      w.ends = store.append_file(host);
    }
    const descriptions::EntryRule rule =
        fileops::area_entry_rule(area, board_.cfg.base_path, board_.tags);
    // The file's own key is in the list too, so a run that finishes an earlier one puts its entry
    // in place of the old one and adds no second.
    std::vector<std::string> gone{descriptions::dos_name_key(p.listed)};
    for (const std::string& r : p.replaced)
      gone.push_back(descriptions::dos_name_key(listed_name_of(r)));
    std::vector<std::string> kept;
    const auto& lines = store.lines;
    for (std::size_t i = 0; i < lines.size();) {
      // At least 1, so the loop moves on even where no block is measured.
      const std::size_t block =
          std::max<std::size_t>(1, descriptions::block_size_at(lines, i, rule));
      // Only a line that begins an entry has a name to compare. Empty lines, comments and
      // continuation lines met on their own are kept.
      const bool entry = !lines[i].empty() && !descriptions::continues_entry(lines[i], rule) &&
                         !rule.comments.begins(lines[i]);
      const std::string key =
          entry ? descriptions::dos_name_key(descriptions::entry_name(lines[i])) : std::string();
      // An entry goes or stays with its whole block. If a replaced file's entry is at index 4 with
      // two continuation lines, the block is 3, indexes 4 to 6 are left out and the loop goes on
      // at 7.
      if (!entry || std::find(gone.begin(), gone.end(), key) == gone.end())
        for (std::size_t k = i; k < i + block; ++k) kept.emplace_back(lines[k]);
      i += block;
    }
    config::Placement placement = area.placement;
    // Placement by hand names no position to insert at, so the entry goes to the end.
    if (placement == config::Placement::ByHand) placement = config::Placement::AtEnd;
    w.lines =
        fileops::single_entry_lines(std::move(kept), entry_lines(p), placement, board_.tags, rule)
            .lines;
    // Filled only once lines is final, since a later change to lines could leave the views
    // dangling.
    w.views.assign(w.lines.begin(), w.lines.end());
    // The last line gets its line end like the others.
    for (const std::string& l : w.lines)
      w.bytes += l + (w.ends == platform::LineEnds::Lf ? "\n" : "\r\n");
    return w;
  }

  // The entry from the long description (or the short one), as a FILE_ID.DIZ's.
  std::vector<std::string> entry_lines(const Placing& p) const {
    std::string raw;
    // The short description is used only when there is no long one. With neither, raw stays empty.
    const std::vector<std::string> from = p.tic.ldesc.empty() && !p.tic.desc.empty()
                                              ? std::vector<std::string>{p.tic.desc}
                                              : p.tic.ldesc;
    for (const std::string& l : from) raw += l + "\r\n";
    const archives::Description d = archives::described(raw);
    // Without a usable description the entry is the bare file name.
    if (d.outcome != archives::Outcome::Described) return {p.listed};
    return fileops::described_entry(p.listed, board_.tags.padding, d, board_.settings.diz_layout);
  }

  // Returns false on every path, so process() can return its result directly. tic is null when the
  // text could not be parsed, and the origin is then given as "file echo".
  bool hold(const std::string& tic_name, const TicFile* tic, const Refusal& refusal) {
    const std::string reason = refusal.reason;
    const std::string from =
        tic && !tic->area.empty() ? "echo " + printable(tic->area) : "file echo";
    std::optional<std::string> file;
    // The name is tested again before it is looked up. A file that is not in the inbound folder
    // leaves this empty, and the TIC is held alone.
    if (tic && refusal.with_file && fileops::is_plain_file_name(tic->file))
      file = file_in(inbound_, tic->file);
    if (request_.dry_run) {
      report_.result("TIC " + printable(tic_name) + ": would be held: " + reason);
      return false;
    }
    try {
      // The file goes before its TIC: if the run stops between the two, the TIC is still in the
      // inbound folder for the next run to find.
      if (file) fileops::hold_file(hold_, inbound_ + "/" + *file, from, reason);
      fileops::hold_file(hold_, inbound_ + "/" + tic_name, from, reason);
    } catch (const platform::DosError& e) {
      report_.problem("TIC " + printable(tic_name) + ": " + reason + "; not moved into " +
                      hold_.dos_dir + ": " + e.coded());
      return false;
    }
    report_.problem("TIC " + printable(tic_name) + ": held: " + reason);
    return false;
  }

  config::BoardArea merge_board(int area) const { return config::area_of(board_, area); }

  // Trailing slashes are dropped because callers add "/" and a name; a lone "/" is kept.
  std::string files_host(int area) const {
    std::string host =
        platform::resolve(config::files_directory_path(board_.areas[area], board_.cfg.base_path));
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
  }

  // The file's name in its area: as the TIC gives it, or with dos_names=rename
  // an 8.3 name of its own when it has none.
  std::string area_name_for(const std::string& name) const {
    if (!board_.settings.give_dos_names || platform::short_form(name)) return name;
    const std::optional<platform::DosName> plain = fileops::plain_dos_name(name);
    // When no plain DOS name can be formed, the TIC's own name is kept.
    return plain ? fileops::listed_name(*plain) : name;
  }

  const config::Board& board_;
  const TicRequest& request_;
  const Reporter& report_;
  std::string inbound_;
  fileops::HoldFolder hold_;
  fileops::ArrivalSettings checks_;
};

}  // namespace

int process_tics(const config::Board& board, const TicRequest& request, const Reporter& report) {
  // inbound_host() has already reported why there is no folder.
  const std::optional<std::string> inbound = inbound_host(board, report);
  if (!inbound) return 1;
  std::vector<std::string> tics;
  try {
    tics = tic_files_in(*inbound);
  } catch (const platform::DosError& e) {
    report.problem("the inbound folder " + board.settings.tic_inbound +
                   " cannot be read: " + e.coded());
    return 1;
  }
  if (tics.empty()) {
    report.result("no TIC file in " + board.settings.tic_inbound);
    return 0;
  }
  TicRun run(board, request, report, *inbound);
  bool all_in = true;
  // process() stands on the left of && so that it runs for every TIC; the other way round, the
  // first one held would end the work for the rest.
  for (const std::string& name : tics) all_in = run.process(name) && all_in;
  return all_in ? 0 : 1;
}

}  // namespace batch
