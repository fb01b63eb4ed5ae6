// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the directory merge (which merge_run.h puts together) and the
// single-entry merge, as operations on data: they read and write files and
// give command lines through a runner, but show nothing. A failure is thrown
// as the DosError of the step it happened in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/board.h"
#include "config/trap_lines.h"
#include "descriptions/blocks.h"
#include "descriptions/line_store.h"
#include "descriptions/tags.h"
#include "dos/interpreter.h"
#include "fileops/new_file_descriptions.h"
#include "platform/text_file.h"

namespace fileops {

// Whether the capture removes the leftovers of killed writes of the
// descriptions file (hidden files): only an interpreter of its own (COMSPEC)
// could list them; the manager's own lists no hidden file, and the write of
// the merged list removes them then.
bool capture_removes_leftovers();

// The names in the area's files directory: DIR into the listing file, which is
// read back and turned into names. A listing the interpreter could not write
// whole fails with the code of its fault.
descriptions::LineStore capture_listing_names(const config::BoardArea& board,
                                              const dos::CommandRunner& run);
// The names a DIR listing file gives: its file lines, each turned into a name.
descriptions::LineStore names_in_listing(const std::string& listing_host);
// Writes the listing file (at `host`) anew with the names. A write that fails
// removes the file and is thrown: a cut-off list of names is never read back.
void write_listing(const std::string& host, const std::vector<std::string_view>& names);
// The names kept in the listing file at `host`, appended to `lines`.
void read_listing_back(const std::string& host, descriptions::LineStore& lines);
void delete_listing(const config::BoardArea& board, const dos::CommandRunner& run);
// Removes the listing file, if there, of a run that gives up on the area;
// says nothing when it cannot.
void remove_listing(const config::BoardArea& board) noexcept;

// How a merge is run: a board setting that a batch run may override.
struct MergeOptions {
  // Each new file's line gets the description in its archive's FILE_ID.DIZ.
  bool diz_descriptions = false;
  config::DizLayout diz_layout = config::DizLayout::Joined;
  archives::Limits archive_limits;
  // Files the merge gave DOS names: each new listed name with the long host
  // name it replaced, which its new line gets as description.
  std::vector<std::pair<std::string, std::string>> long_names;
};

// Cleans the lines in place; with diz_descriptions, gives each line that is
// still a bare new name (one of the captured names that the descriptions
// file did not hold) its description; and, in an area that alphabetizes,
// sorts them by name unless a comment line forbids it.
// A new file listed under the manager's alias of its host name: DOS
// programs know it by another name, or by none.
struct AliasedName {
  std::string listed;     // the alias in the new entry
  std::string host_name;  // the file's own name
};

struct MergeOrder {
  // What told the entries from the lines that continue them: the area's
  // comment lines and its files, the captured names (entry_rule_of).
  descriptions::EntryRule rule;
  bool sorted = false;
  bool sort_refused = false;                  // a comment line kept the list unsorted
  std::vector<NameDescription> descriptions;  // of every new name looked into
  std::vector<AliasedName> aliased;           // the new entries of aliases, in list order
};

MergeOrder clean_and_order(const config::BoardArea& board, descriptions::LineStore& lines,
                           const std::vector<std::string_view>& captured_names = {},
                           const MergeOptions& options = {});

// The destination's lines with the moved entry (its line and the lines that
// continue it) placed by its new-file placement ("B" puts it first, the
// placement screen then takes it where it goes). Lines above the
// destination's first entry stay above the moved one.
struct SingleEntryLines {
  std::vector<std::string> lines;
  bool sort_refused = false;
  std::size_t moved_at = 0;  // where the moved entry's first line went, before any sort
};
SingleEntryLines single_entry_lines(std::vector<std::string> destination,
                                    const std::vector<std::string>& moved,
                                    config::Placement placement, const descriptions::TagList& tags,
                                    const descriptions::EntryRule& rule);

// How a merged list differs from the file it came from.
struct MergeCounts {
  std::size_t added = 0;    // entries not in the file before (their description lines not counted)
  std::size_t removed = 0;  // lines of the file that are gone
};
MergeCounts count_changes(const std::vector<std::string_view>& before,
                          const std::vector<std::string_view>& after,
                          const descriptions::EntryRule& rule);

// The lines of a file as count_changes needs them: one 64-bit fingerprint a
// line, sorted; far less to hold through a merge than the lines themselves.
using LineFingerprints = std::vector<std::uint64_t>;
LineFingerprints fingerprints_of(const std::vector<std::string_view>& lines);
MergeCounts count_changes(const LineFingerprints& before,
                          const std::vector<std::string_view>& after,
                          const descriptions::EntryRule& rule);

}  // namespace fileops
