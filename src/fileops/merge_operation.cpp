// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_operation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "fileops/dos_renames.h"
#include "fileops/listing.h"
#include "fileops/merge_blocks.h"
#include "fileops/merge_rules.h"
#include "fileops/new_file_descriptions.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_io.h"
#include "platform/interpreter_setting.h"
#include "platform/temp_files.h"
#include "platform/text_file.h"

namespace fileops {

namespace {

std::string files_path(const config::BoardArea& board) {
  return config::files_directory_path(board.area, board.base_path());
}

std::string listing_host(const config::BoardArea& board) {
  return platform::resolve(files_path(board) + kListingFile);
}

}  // namespace

bool capture_removes_leftovers() {
  return platform::comspec().has_value();
}

descriptions::LineStore capture_listing_names(const config::BoardArea& board,
                                              const dos::CommandRunner& run) {
  const std::string p = files_path(board);
  // Leftovers of a killed write of the descriptions file go before the
  // listing could show them as new files.
  if (capture_removes_leftovers())
    platform::remove_leftover_temps(
        platform::resolve(config::descriptions_file_path(board.area, board.base_path())));
  run("DIR " + p + "*.* > " + p + kListingFile);
  const std::string host = listing_host(board);
  if (!platform::file_exists(host)) {
    // An interpreter of its own (COMSPEC) says nothing of why it made no
    // listing: what stops the manager from creating the file is the reason
    // (a missing directory, no write permission, a read-only or full disk).
    ::close(platform::open_regular(host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW));
    ::unlink(host.c_str());
  }
  return names_in_listing(host);
}

descriptions::LineStore names_in_listing(const std::string& listing_host) {
  descriptions::LineStore names;
  platform::LineReader reader(listing_host, true);
  for (std::string line; reader.next(line);)
    if (!skipped_listing_line(line))
      names.append(name_of_listing_line(without_leading_line_ends(line)));
  return names;
}

void write_listing(const std::string& host, const std::vector<std::string_view>& names) {
  ::unlink(host.c_str());
  // O_EXCL refuses a file that exists, hence the unlink before it; the names then go into a newly
  // made file, not through a link or over old content.
  int fd = platform::open_regular(host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  std::string bytes;
  for (std::string_view n : names) {
    bytes += n;
    bytes += "\r\n";
  }
  int err = platform::write_fully(fd, bytes);
  int closed = platform::close_file(fd);
  // A write error may show up only at the close, so a failed close counts as well; the first error
  // is the one reported.
  if (err == 0) err = closed;
  if (err != 0) {
    // A cut-off list of names is never left to be read back.
    ::unlink(host.c_str());
    platform::throw_errno(err, host);
  }
}

// Takes each line as a finished name, as write_listing left it. Nothing is filtered or cut here,
// so a raw DIR listing has to go through names_in_listing instead.
void read_listing_back(const std::string& host, descriptions::LineStore& lines) {
  platform::LineReader reader(host, true);
  for (std::string line; reader.next(line);) lines.append(line);
}

void delete_listing(const config::BoardArea& board, const dos::CommandRunner& run) {
  run("DEL " + files_path(board) + kListingFile);
}

void remove_listing(const config::BoardArea& board) noexcept {
  try {
    ::unlink(listing_host(board).c_str());
  } catch (...) {
  }
}

namespace {

// Of the aliases, those that an entry of the lines names, with their files'
// host names.
std::vector<AliasedName> aliased_entries(const config::BoardArea& board,
                                         const std::vector<std::string_view>& aliases,
                                         const Lines& lines) {
  std::unordered_set<std::string_view> wanted(aliases.begin(), aliases.end());
  std::vector<std::string_view> listed;
  for (std::string_view line : lines)
    if (wanted.erase(descriptions::entry_name(line)))
      listed.push_back(descriptions::entry_name(line));
  std::vector<AliasedName> found;
  if (listed.empty()) return found;
  std::unordered_map<std::string, std::string> host_of;
  try {
    for (const platform::DosEntry& e : platform::dos_view(platform::resolve(files_path(board))))
      if (!e.is_directory) host_of.emplace(listed_name(e.dos), e.host_name);
  } catch (const platform::DosError&) {
    return found;
  }
  for (std::string_view name : listed)
    if (auto it = host_of.find(std::string(name)); it != host_of.end())
      found.push_back({std::string(name), it->second});
  return found;
}

// The entry rule of an area whose files are the names. It holds the list of
// them itself, not a copy (a merge's names are as many as its lines): it is
// asked only while the names live.
descriptions::EntryRule entry_rule_of(const config::BoardArea& board,
                                      const std::vector<std::string_view>& names) {
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(board.tags());
  if (!names.empty())
    rule.files = descriptions::AreaFiles(
        [&names] { return std::vector<std::string>(names.begin(), names.end()); });
  return rule;
}

}  // namespace

MergeOrder clean_and_order(const config::BoardArea& board, descriptions::LineStore& store,
                           const std::vector<std::string_view>& captured_names,
                           const MergeOptions& options) {
  MergeOrder order;
  Lines& lines = store.lines;
  order.rule = entry_rule_of(board, captured_names);
  const descriptions::EntryRule& rule = order.rule;
  std::vector<std::string_view> described;
  if (options.diz_descriptions) described = new_names(captured_names, lines);
  // Lines above the file's first entry are a block of their own.
  const char* leading = nullptr;
  if (store.file_start)
    for (std::string_view line : lines)
      if (line.data() == store.file_start) {
        if (descriptions::continues_entry(line, rule)) leading = store.file_start;
        break;
      }
  // The order by text that the cleaning finds also orders the sort by name,
  // unless descriptions change lines in between. Entries of several lines
  // are cleaned and sorted as blocks.
  // New names of the manager's aliases (a "~" in them), looked at after the
  // cleaning: those listed as entries are told of.
  std::vector<std::string_view> aliases;
  for (std::string_view name : captured_names)
    if (name.find('~') != std::string_view::npos) aliases.push_back(name);
  if (!aliases.empty()) aliases = new_names(aliases, lines);
  TextRanks ranks;
  const ListedNames listed_names(captured_names);
  bool leading_first = false;
  // Where the cleaned blocks begin, while no description has changed lines.
  std::vector<std::uint32_t> block_starts;
  bool blocks_known = false;
  if (has_continuation_lines(lines, rule)) {
    leading_first = clean_blocks(store, leading, board.traps(), board.area.list_file_name,
                                 board.tags(), rule, &listed_names, &block_starts);
    blocks_known = true;
  } else
    clean(lines, board.traps(), board.area.list_file_name, board.tags(), &ranks, &listed_names);
  if (!described.empty()) {
    order.descriptions =
        describe_new_names(store, described, platform::resolve(files_path(board)), board.tags(),
                           options.archive_limits, options.diz_layout, options.long_names);
    ranks.clear();
    blocks_known = false;
  }
  if (describe_by_long_names(store, options.long_names, board.tags())) {
    ranks.clear();
    blocks_known = false;
  }
  if (!aliases.empty()) order.aliased = aliased_entries(board, aliases, lines);
  if (board.area.placement == config::Placement::Alphabetical) {
    if (holds_comment_line(lines, board.tags(), false)) {
      order.sort_refused = true;
    } else {
      if (has_continuation_lines(lines, rule))
        sort_blocks_by_name(lines, leading_first, rule, blocks_known ? &block_starts : nullptr);
      else
        sort_by_name(lines, ranks.empty() ? nullptr : &ranks);
      order.sorted = true;
    }
  }
  return order;
}

SingleEntryLines single_entry_lines(std::vector<std::string> destination,
                                    const std::vector<std::string>& moved,
                                    config::Placement placement, const descriptions::TagList& tags,
                                    const descriptions::EntryRule& rule) {
  SingleEntryLines result;
  if (placement == config::Placement::AtEnd) {
    result.moved_at = destination.size();
    destination.insert(destination.end(), moved.begin(), moved.end());
  } else {
    // Lines above the file's first entry stay its header, above the moved entry.
    std::size_t at = 0;
    while (at < destination.size() &&
           (destination[at].empty() || descriptions::continues_entry(destination[at], rule)))
      ++at;
    auto continues = [&](const std::string& line) {
      return descriptions::continues_entry(line, rule);
    };
    if (!std::any_of(destination.begin(), destination.begin() + at, continues)) at = 0;
    result.moved_at = at;
    destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(),
                       moved.end());
  }
  if (placement == config::Placement::Alphabetical) {
    const Lines views(destination.begin(), destination.end());
    if (holds_comment_line(views, tags, true))
      result.sort_refused = true;
    else if (has_continuation_lines(views, rule))
      sort_blocks_by_first_line(destination, rule);
    else if (destination.size() >= 2)
      sort_whole_lines(destination);
  }
  result.lines = std::move(destination);
  return result;
}

MergeCounts count_changes(const std::vector<std::string_view>& before,
                          const std::vector<std::string_view>& after,
                          const descriptions::EntryRule& rule) {
  return count_changes(fingerprints_of(before), after, rule);
}

namespace {

// Fingerprints are hashes, spread evenly over their bits: a radix sort on a
// byte at a time orders many in eight passes (fewer when a byte is the same
// in all), where a comparison sort needs some twenty.
void sort_fingerprints(LineFingerprints& prints) {
  constexpr std::size_t kRadixFrom = 2048;
  if (prints.size() < kRadixFrom) {
    std::sort(prints.begin(), prints.end());
    return;
  }
  LineFingerprints other(prints.size());
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<std::size_t, 256> at{};
    for (std::uint64_t p : prints) ++at[(p >> shift) & 0xFF];
    if (std::find(at.begin(), at.end(), prints.size()) != at.end()) continue;
    std::size_t sum = 0;
    for (std::size_t& a : at) sum += std::exchange(a, sum);
    for (std::uint64_t p : prints) other[at[(p >> shift) & 0xFF]++] = p;
    prints.swap(other);
  }
}

}  // namespace

LineFingerprints fingerprints_of(const std::vector<std::string_view>& lines) {
  LineFingerprints prints;
  prints.reserve(lines.size());
  for (std::string_view line : lines) prints.push_back(std::hash<std::string_view>{}(line));
  sort_fingerprints(prints);
  return prints;
}

namespace {

// How many of b are in a, each of a counted once.
std::size_t common_count(const LineFingerprints& a, const LineFingerprints& b) {
  std::size_t common = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      ++common, ++i, ++j;
    }
  }
  return common;
}

}  // namespace

MergeCounts count_changes(const LineFingerprints& a, const std::vector<std::string_view>& after,
                          const descriptions::EntryRule& rule) {
  const LineFingerprints b = fingerprints_of(after);
  // A new name is one entry, whatever the lines of its description.
  std::vector<std::string_view> entries;
  for (std::string_view line : after)
    if (!line.empty() && !descriptions::continues_entry(line, rule)) entries.push_back(line);
  const LineFingerprints new_entries = fingerprints_of(entries);
  return MergeCounts{new_entries.size() - common_count(a, new_entries),
                     a.size() - common_count(a, b)};
}

}  // namespace fileops
