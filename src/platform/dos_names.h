// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DOS view of a host directory: every host name shown as an upper-case
// 8.3 short name that depends on that name alone, so that it stays the same
// in every listing for as long as the file exists. Of host names that differ
// only in case ("game.zip", "GAME.ZIP") the one first in byte order keeps the
// 8.3 name and each other one is shown under its alias, so that one DOS name
// reaches one file. Host names beginning with "." are hidden, as DOS hides
// hidden files.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DosName {
  std::string base;  // 1 to 8 characters, upper case
  std::string ext;   // 0 to 3 characters, upper case

  std::string text() const { return ext.empty() ? base : base + "." + ext; }
  bool operator==(const DosName&) const = default;
};

// The 8.3 form of a host name, or nothing when it has none (too long, more than
// one dot, a leading dot, a character DOS does not allow in names).
std::optional<DosName> short_form(std::string_view host_name);

// The name DOS shows for a host name: its 8.3 form when it has one; otherwise
// an alias of its first usable character, "~", six hex digits of a hash of
// the whole host name, and the first three usable characters of its extension
// ("Long Name Zebra.txt" gives L~0668C2.TXT). Two host names
// share an alias by chance about once in sixteen million pairs.
DosName short_name(std::string_view host_name);

// The alias of a host name, which a name without an 8.3 form always has and
// one that differs from another only in case has where the other keeps the
// 8.3 name.
DosName alias_name(std::string_view host_name);

// Whether short_name(host_name) is `name`; an alias is made only when `name`
// has an alias's shape, so that a folder can be searched by name cheaply.
bool has_short_name(std::string_view host_name, const DosName& name);

// Whether a DOS name has the shape of a long name's alias (eight characters,
// "~" the second): only such a name can be a long name's.
bool is_alias_shaped(const DosName& name);

// Whether `host_name`, an entry of a directory whose visible host names are
// `siblings` (in byte order, host_name among them), answers to `name` in that
// directory: by its 8.3 form unless a name that differs from it only in case
// comes before it in `siblings`, else by its alias.
bool answers_to(std::string_view host_name, const DosName& name,
                const std::vector<std::string>& siblings);

// Names DOS does not show or reach: those beginning with "." (but "." and "..").
bool is_hidden(std::string_view host_name);

// A name as typed in a command ("readme.", "foo.zip"), parsed the way DOS
// parses it: the part before the first dot and the part after it, upper-cased.
DosName parse_typed_name(std::string_view typed);

struct DosEntry {
  std::string host_name;
  DosName dos;
  bool is_directory = false;
};

// Every entry of host_dir but the hidden ones, each under the name it answers
// to there, in DOS name order (host name order among entries that share one).
std::vector<DosEntry> dos_view(const std::string& host_dir);
// The same entries handed to `visit` one at a time, in the same order: while
// it goes, far less is held than the whole view.
void visit_dos_view(const std::string& host_dir, const std::function<void(const DosEntry&)>& visit);

// The hash the aliases are made from: 24 bits of the host name's SHA-256.
std::uint32_t alias_hash(std::string_view host_name);

// Tests replace the alias hash to make two names share an alias; nullptr
// gives the real one back.
using AliasHash = std::uint32_t (*)(std::string_view host_name);
void set_alias_hash(AliasHash hash);

}  // namespace platform
