// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real DOS names for new files (dos_names=rename): before a merge captures
// the files directory, each file that has no entry yet and whose host name
// DOS cannot show as it is gets an 8.3 name on the host. An alias is the
// manager's own, and DOS programs in DOSBox or dosemu make other ones; a real
// 8.3 name is the one every DOS program sees alike. The merge then gives the
// new entry the long name as its description.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "descriptions/line_store.h"
#include "fileops/merge_operation.h"
#include "platform/dos_names.h"

namespace fileops {

// A file younger than this may still be arriving (an upload) and is left alone.
inline constexpr std::time_t kSettleSeconds = 60;

// The name a host name gets: the base from its letters, digits and the other
// characters DOS allows (spaces, dots and the rest dropped; the letters of a
// UTF-8 name without their accents), upper-cased, first eight; the extension
// from the last extension's first three (".tar.gz", ".tar.bz2" and ".tar.xz"
// give TGZ, TBZ and TXZ). A name of which no character is left is FILE with
// that extension (numbered by the merge like any other).
std::optional<platform::DosName> plain_dos_name(std::string_view host_name);

// A name as DIR lists it and an entry names it: "README." when it has no extension.
std::string listed_name(const platform::DosName& name);

struct HostFile {
  std::string name;
  bool is_regular = true;    // a regular file, not a link, directory or device
  std::time_t modified = 0;  // its last change
  bool is_directory = false;
  // The name the DOS view shows for it, when not its 8.3 form (an alias of a
  // name apart from another only in case); empty otherwise.
  std::string shown_as;
};

// Whether every byte of the name is printable ASCII (no blank, no control
// byte, nothing beyond 0x7E): what a DOS program reads as the same name.
bool printable_ascii(std::string_view name);

// Names DOS opens as devices, whatever the extension: CON, PRN, AUX, NUL,
// CLOCK$, COM1 to COM9, LPT1 to LPT9.
bool is_device_name(std::string_view base);

struct DosRename {
  std::string from;      // the host name it had
  platform::DosName to;  // the host name it gets: to.text()
  std::string listed;    // the name DIR listed it under before
};

struct RenamePlan {
  std::vector<DosRename> renames;
  std::vector<std::string> too_new;       // changed less than kSettleSeconds ago
  std::vector<std::string> no_free_name;  // every numbered name was taken
};

// Which of `files` (the whole directory, in DOS name order) are renamed and
// to what, given the lines of the area's descriptions file. A file is renamed
// when it is a regular file without a DOS name of its own that the merge
// would list as new. A name is taken when a host name has it in any case,
// when the merge would take it as described (an entry or a listed name
// begins with it) or never list it (a trap line, the manager's own files),
// when the new line would take a bare line as described, or when it is a DOS
// device name (CON, NUL, ...).
RenamePlan plan_dos_renames(const std::vector<HostFile>& files,
                            const std::vector<std::string_view>& descriptions_lines,
                            const config::BoardArea& board, std::time_t now);

// The plan for the area's files directory and descriptions file as they are.
// Throws DosError when the descriptions file cannot be read.
RenamePlan plan_area_dos_renames(const config::BoardArea& board,
                                 std::time_t now = std::time(nullptr));

// What became of the renames, told as they happen.
struct RenameReport {
  std::function<void(const DosRename&)> renamed;
  std::function<void(const std::string&)> too_new;
  std::function<void(const std::string&)> no_free_name;
};

// Renames the area's new long-named files, each in one step that never
// replaces a file, and returns the renames made and the files left alone.
// The renames planned are in the journal before the first is made. A
// name taken meanwhile is passed over for the next free one; a file that went
// meanwhile is no failure. Any other failure is thrown as DosError after the
// renames made so far (each file is under its old name or its new one).
RenamePlan give_dos_names(const config::BoardArea& board, const RenameReport& report,
                          std::time_t now = std::time(nullptr));

// The renames of a merge, kept in the files directory from before its first
// rename until its descriptions file is written (a name of the manager's own,
// which no merge lists): a merge that ends between the two leaves it, and the
// next one gives the renamed files their long names from it.
inline constexpr std::string_view kRenameJournal = ".qormgr-renames";

// The renames the area's journal holds that were made: the new name is
// there and the old one gone. None when there is no journal.
std::vector<DosRename> journal_renames(const config::BoardArea& board);
// The journal goes once the descriptions file is written.
void remove_rename_journal(const config::BoardArea& board);

// Takes the files that were too new to rename out of the captured names: an
// entry under their alias would name a file that DOS programs do not see, so
// they wait for the next merge.
void hold_back_too_new(std::vector<std::string_view>& names,
                       const std::vector<std::string>& too_new);

// The renames as a merge's options carry them: each new listed name with the
// long host name it replaced.
std::vector<std::pair<std::string, std::string>> long_names_of(
    const std::vector<DosRename>& renames);

// Gives each line that is still a bare renamed name its long name as the
// description, in the board's code page; a line described otherwise (its
// FILE_ID.DIZ) stays. Returns whether a line changed.
bool describe_by_long_names(descriptions::LineStore& store,
                            const std::vector<std::pair<std::string, std::string>>& long_names,
                            const descriptions::TagList& tags);

// The captured names of a dry run as they would be after the renames: each
// renamed file's alias replaced by its new name. With `in_dos_order` the
// names are put in the order the manager's DIR lists them.
void rename_captured_names(std::vector<std::string_view>& names, descriptions::LineStore& store,
                           const std::vector<DosRename>& renames, bool in_dos_order);

}  // namespace fileops
