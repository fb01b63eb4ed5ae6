// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/dos_renames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "config/area_list.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/entry.h"
#include "descriptions/line_starts.h"
#include "fileops/long_name_text.h"
#include "fileops/merge_rules.h"
#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/temp_files.h"
#include "platform/text_file.h"

namespace fileops {

namespace {

// Whether a DOS program opens a file of this host name as that file under
// the name the manager lists: a name of an 8.3 form in printable ASCII that
// is no DOS device, and shown as that form (no alias of a case twin).
bool dos_opens(const HostFile& file);

// Only ASCII: a byte of a UTF-8 host name would be a different character in
// every code page.
bool kept_in_name(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Dropped characters do not count towards `most`, because the length is tested on what has been
// kept. "My file (1)" with most 8 skips the spaces and gives "MYFILE(1". The result is empty when
// nothing can be kept.
std::string name_part(std::string_view s, std::size_t most) {
  std::string out;
  for (unsigned char c : s) {
    if (out.size() == most) break;
    if (!kept_in_name(c)) continue;
    out += platform::upper_ascii(static_cast<char>(c));
  }
  return out;
}

// Only `s` is lowered, so `end` must be given in lower case or it cannot match.
bool ends_with_any_case(std::string_view s, std::string_view end) {
  if (s.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (platform::lower_ascii(s[s.size() - end.size() + i]) != end[i]) return false;
  }
  return true;
}

// The ASCII letters of a UTF-8 text whose letters are Latin ones with marks
// (é, ß, Ł ...); other characters beyond ASCII are dropped. A text that is
// no UTF-8 is given back as it is.
std::string without_accents(std::string_view text) {
  // The letters of U+00C0 to U+017F, by code point from U+00C0.
  static constexpr std::string_view kLatin1 =
      "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTSaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  static constexpr std::string_view kExtendedA =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSs"
      "SsSs"
      "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return std::string(text);
    std::uint32_t code = c & (0x3f >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char more = static_cast<unsigned char>(text[i + k]);
      if ((more & 0xc0) != 0x80) return std::string(text);
      code = code << 6 | (more & 0x3f);
    }
    if (code >= 0xc0 && code < 0x100) {
      const char letter = kLatin1[code - 0xc0];
      if (letter != '*' && letter != '/') out += letter;
      if (code == 0xc6 || code == 0xe6) out += 'E';  // Æ
      if (code == 0xdf) out += 'S';                  // ß
    } else if (code >= 0x100 && code < 0x100 + kExtendedA.size()) {
      out += kExtendedA[code - 0x100];
    }
    i += length;
  }
  return out;
}

bool starts_with(std::string_view s, std::string_view start) {
  return s.size() >= start.size() && s.compare(0, start.size(), start) == 0;
}

// The names a new file may not get, and the files the merge would list as new.
class NamesInUse {
 public:
  NamesInUse(const std::vector<HostFile>& files, const std::vector<std::string_view>& lines,
             const config::BoardArea& board)
      : board_(board) {
    const descriptions::LineStarts comments = descriptions::comment_tags(board.tags());
    for (std::string_view line : lines) {
      if (line.empty() || comments.begins(line)) continue;
      entries_.push_back(line);
      if (line.size() <= 12) short_lines_.insert(line);
      // An entry of a file by its host name (as it is or in quotes) is that file's.
      named_.insert(descriptions::dos_name_key(descriptions::entry_name(line)));
    }
    std::sort(entries_.begin(), entries_.end());
    for (const HostFile& f : files) {
      hosts_.insert(platform::upper_ascii(f.name));
      listed_.insert(listed_name(platform::short_name(f.name)));
    }
  }

  // Whether the merge would list the name as a new file: no entry or listed
  // name begins with it, and it is no name the merge leaves out.
  bool listed_as_new(const std::string& listed) const {
    if (begun_by(entries_, listed) || named_.count(descriptions::dos_name_key(listed)))
      return false;
    Lines one{listed};
    remove_unlisted(one, board_.traps(), board_.area.list_file_name);
    return !one.empty();
  }

  bool taken(const platform::DosName& name) const {
    const std::string listed = listed_name(name);
    if (is_device_name(name.base) || hosts_.count(name.text())) return true;
    // In sorted order the names that begin with `listed` come directly at its lower bound, so
    // looking at one element settles it.
    auto other_listed = listed_.lower_bound(listed);
    if (other_listed != listed_.end() && starts_with(*other_listed, listed)) return true;
    if (!listed_as_new(listed)) return true;
    // The new line would take a bare line that it begins with as described.
    for (std::size_t n = 1; n < listed.size(); ++n) {
      // For NEW.TXT the starts tried are N, NE, NEW, NEW., NEW.T and NEW.TX. The whole name was
      // covered by the checks above.
      std::string_view start(listed.data(), n);
      if (short_lines_.count(start) || listed_.count(std::string(start))) return true;
    }
    return false;
  }

  // Makes a planned name count as taken for the files that follow in the same plan. The old host
  // name stays in use, since nothing has been renamed on disk yet.
  void claim(const platform::DosName& name) {
    hosts_.insert(name.text());
    listed_.insert(listed_name(name));
  }

 private:
  // `sorted` must be in byte order: only then do the strings beginning with `start` stand together
  // from the lower bound on.
  static bool begun_by(const std::vector<std::string_view>& sorted, std::string_view start) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), start);
    return it != sorted.end() && starts_with(*it, start);
  }

  const config::BoardArea& board_;
  std::vector<std::string_view> entries_;  // no comment lines, sorted
  std::unordered_set<std::string_view> short_lines_;
  std::unordered_set<std::string> named_;  // the DOS names the entries name
  std::unordered_set<std::string> hosts_;  // upper case
  std::set<std::string> listed_;
};

// Far more than any directory holds of one name's numbers; past it the file
// keeps its alias rather than the merge searching on.
constexpr int kMostNumbers = 99999;

std::string files_host(const config::BoardArea& board) {
  return platform::resolve(config::files_directory_path(board.area, board.base_path()));
}

std::vector<HostFile> files_in(const std::string& host_dir) {
  std::vector<HostFile> files;
  for (const platform::DosEntry& e : platform::dos_view(host_dir)) {
    HostFile f{e.host_name, false, 0, e.is_directory, {}};
    const std::optional<platform::DosName> form = platform::short_form(e.host_name);
    if (form && *form != e.dos) f.shown_as = e.dos.text();
    struct stat st;
    if (!dos_opens(f) && ::lstat((host_dir + "/" + e.host_name).c_str(), &st) == 0) {
      f.is_regular = S_ISREG(st.st_mode);
      f.modified = st.st_mtime;
    }
    files.push_back(std::move(f));
  }
  return files;
}

}  // namespace

bool is_device_name(std::string_view base) {
  static const std::unordered_set<std::string_view> devices = {"CON", "PRN", "AUX", "NUL",
                                                               "CLOCK$"};
  if (devices.count(base)) return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool printable_ascii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

namespace {

bool dos_opens(const HostFile& file) {
  const std::optional<platform::DosName> form = platform::short_form(file.name);
  return form && file.shown_as.empty() && !is_device_name(form->base) && printable_ascii(file.name);
}

}  // namespace

std::optional<platform::DosName> plain_dos_name(std::string_view host_name) {
  std::string_view base = host_name, ext;
  std::string compound;
  for (auto [end, short_ext] :
       {std::pair{".tar.gz", "TGZ"}, {".tar.bz2", "TBZ"}, {".tar.xz", "TXZ"}})
    if (ends_with_any_case(host_name, end)) {
      base = host_name.substr(0, host_name.size() - std::string_view(end).size());
      compound = short_ext;
    }
  if (compound.empty())
    if (auto dot = host_name.find_last_of('.'); dot != std::string_view::npos) {
      base = host_name.substr(0, dot);
      ext = host_name.substr(dot + 1);
    }
  platform::DosName name{name_part(without_accents(base), 8),
                         compound.empty() ? name_part(without_accents(ext), 3) : compound};
  if (name.base.empty()) name.base = "FILE";
  return name;
}

namespace {

// `plain` with "~n" at the end of its base, the base cut to make room (to six
// characters for ~1 to ~9); nothing when no room is left.
std::optional<platform::DosName> numbered_dos_name(const platform::DosName& plain, int n) {
  const std::string tail = "~" + std::to_string(n);
  // The tail must leave at least one character of the base. For MYNOTESV, number 12 has a tail of
  // three characters, so five are kept: MYNOT~12. A base that is already short enough is not cut:
  // AB becomes AB~1.
  if (tail.size() >= 8) return std::nullopt;
  return platform::DosName{plain.base.substr(0, 8 - tail.size()) + tail, plain.ext};
}

}  // namespace

// The dot is there even without an extension because names are compared by how they begin: "READ."
// is no start of "README.TXT", while "READ" would be.
std::string listed_name(const platform::DosName& name) {
  return name.base + "." + name.ext;
}

RenamePlan plan_dos_renames(const std::vector<HostFile>& files,
                            const std::vector<std::string_view>& descriptions_lines,
                            const config::BoardArea& board, std::time_t now) {
  RenamePlan plan;
  NamesInUse in_use(files, descriptions_lines, board);
  for (const HostFile& f : files) {
    if (f.is_directory || !f.is_regular || platform::is_hidden(f.name) || dos_opens(f)) continue;
    const platform::DosName shown =
        f.shown_as.empty() ? platform::short_name(f.name) : platform::parse_typed_name(f.shown_as);
    if (!in_use.listed_as_new(listed_name(shown))) continue;
    std::optional<platform::DosName> plain = plain_dos_name(f.name);
    if (!plain) continue;
    if (now - f.modified < kSettleSeconds) {
      plan.too_new.push_back(f.name);
      continue;
    }
    std::optional<platform::DosName> name = plain;
    for (int n = 1; name && in_use.taken(*name); ++n)
      name = n <= kMostNumbers ? numbered_dos_name(*plain, n) : std::nullopt;
    if (!name) {
      plan.no_free_name.push_back(f.name);
      continue;
    }
    in_use.claim(*name);
    plan.renames.push_back({f.name, *name, listed_name(shown)});
  }
  return plan;
}

RenamePlan plan_area_dos_renames(const config::BoardArea& board, std::time_t now) {
  descriptions::LineStore lines;
  const std::string list =
      platform::resolve(config::descriptions_file_path(board.area, board.base_path()));
  if (platform::file_exists(list)) lines.append_file(list);
  return plan_dos_renames(files_in(files_host(board)), lines.lines, board, now);
}

namespace {

std::string journal_host(const config::BoardArea& board) {
  return files_host(board) + "/" + std::string(kRenameJournal);
}

// Each rename as three texts ended by NUL: the new name, the old host name
// and the name DIR listed the file under. A host name holds no NUL.
std::vector<DosRename> read_journal(const std::string& host) {
  std::vector<DosRename> renames;
  if (!platform::file_is_there(host)) return renames;
  const std::string bytes = platform::read_regular_file(host);
  std::vector<std::string> fields;
  for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
    fields.push_back(bytes.substr(at, end - at));
  for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
    renames.push_back({fields[i + 1], platform::parse_typed_name(fields[i]), fields[i + 2]});
  return renames;
}

void write_journal(const std::string& host, const std::vector<DosRename>& renames) {
  platform::SafeFileWriter writer(host);
  for (const DosRename& r : renames) {
    for (const std::string& field : {r.to.text(), r.from, r.listed}) {
      writer.write(field);
      writer.write(std::string_view("\0", 1));
    }
  }
  writer.commit();
}

}  // namespace

std::vector<DosRename> journal_renames(const config::BoardArea& board) {
  const std::string dir = files_host(board);
  std::vector<DosRename> made;
  for (DosRename& r : read_journal(journal_host(board))) {
    struct stat st;
    const bool renamed = ::lstat((dir + "/" + r.to.text()).c_str(), &st) == 0 &&
                         ::lstat((dir + "/" + r.from).c_str(), &st) != 0;
    if (renamed) made.push_back(std::move(r));
  }
  return made;
}

void remove_rename_journal(const config::BoardArea& board) {
  const std::string host = journal_host(board);
  if (::unlink(host.c_str()) == 0) platform::sync_directory_of(host);
}

RenamePlan give_dos_names(const config::BoardArea& board, const RenameReport& report,
                          std::time_t now) {
  const std::string dir = files_host(board);
  RenamePlan result;
  std::vector<DosRename>& done = result.renames;
  // A name that another program took since the plan was made: the plan is
  // made again, which sees it. A few rounds are plenty.
  for (int round = 0; round < 8; ++round) {
    RenamePlan plan = plan_area_dos_renames(board, now);
    if (round == 0) {
      result.too_new = plan.too_new;
      result.no_free_name = plan.no_free_name;
      for (const std::string& name : plan.too_new)
        if (report.too_new) report.too_new(name);
      for (const std::string& name : plan.no_free_name)
        if (report.no_free_name) report.no_free_name(name);
    }
    // The plan is on the disk before the first rename, with the renames of
    // a merge that never wrote its descriptions file.
    if (!plan.renames.empty()) {
      std::vector<DosRename> journal = read_journal(journal_host(board));
      journal.insert(journal.end(), plan.renames.begin(), plan.renames.end());
      write_journal(journal_host(board), journal);
    }
    bool replan = false;
    for (const DosRename& r : plan.renames) {
      const std::string from = dir + "/" + r.from;
      const int err = platform::rename_no_replace(from, dir + "/" + r.to.text());
      if (err == EEXIST) {
        replan = true;
        break;
      }
      struct stat st;
      if (err == ENOENT && ::lstat(from.c_str(), &st) != 0 && errno == ENOENT &&
          ::lstat(dir.c_str(), &st) == 0)
        continue;  // the file went since the directory was read
      if (err != 0) platform::throw_errno(err, from);
      done.push_back(r);
      if (report.renamed) report.renamed(r);
    }
    if (!replan) break;
  }
  if (!done.empty()) platform::sync_directory_of(dir + "/" + done.back().to.text());
  return result;
}

void hold_back_too_new(std::vector<std::string_view>& names,
                       const std::vector<std::string>& too_new) {
  if (too_new.empty()) return;
  std::unordered_set<std::string> aliases;
  for (const std::string& name : too_new) aliases.insert(listed_name(platform::short_name(name)));
  // The captured names must be in the form of listed_name, dot included, or they do not match the
  // aliases.
  std::erase_if(names, [&](std::string_view n) { return aliases.count(std::string(n)) > 0; });
}

std::vector<std::pair<std::string, std::string>> long_names_of(
    const std::vector<DosRename>& renames) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const DosRename& r : renames) names.emplace_back(listed_name(r.to), r.from);
  return names;
}

bool describe_by_long_names(descriptions::LineStore& store,
                            const std::vector<std::pair<std::string, std::string>>& long_names,
                            const descriptions::TagList& tags) {
  if (long_names.empty()) return false;
  std::unordered_map<std::string_view, std::string_view> host_of;
  for (const auto& [listed, host] : long_names) host_of.emplace(listed, host);
  bool changed = false;
  for (std::string_view& line : store.lines) {
    // The whole line is the key, so a line with anything after the name does not match and is left
    // as it is.
    auto it = host_of.find(line);
    if (it == host_of.end()) continue;
    // The lines are views, so the new text is handed to the store, which has to hold it for as
    // long as the line is used.
    line = store.keep(
        descriptions::new_entry_line(std::string(line), tags.padding, long_name_text(it->second)));
    // Each long name is used once: a second bare line of the same name stays bare.
    host_of.erase(it);
    changed = true;
  }
  return changed;
}

void rename_captured_names(std::vector<std::string_view>& names, descriptions::LineStore& store,
                           const std::vector<DosRename>& renames, bool in_dos_order) {
  if (renames.empty()) return;
  std::unordered_map<std::string, std::string> new_name;
  for (const DosRename& r : renames) new_name.emplace(r.listed, listed_name(r.to));
  for (std::string_view& name : names)
    if (auto it = new_name.find(std::string(name)); it != new_name.end())
      name = store.keep(it->second);
  if (!in_dos_order) return;
  // DIR lists by base, then extension.
  auto parts = [](std::string_view n) {
    std::size_t dot = n.find('.');
    return std::pair{n.substr(0, dot),
                     dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1)};
  };
  std::stable_sort(names.begin(), names.end(),
                   [&](std::string_view a, std::string_view b) { return parts(a) < parts(b); });
}

}  // namespace fileops
