// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/ascii.h"
#include "platform/sha256.h"

namespace platform {

namespace {

AliasHash current_hash = nullptr;

bool allowed_in_dos_name(unsigned char c) {
  if (c >= 128) return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Characters kept in an alias: the allowed ones; spaces and dots are dropped,
// anything else becomes an underscore.
std::string alias_part(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == ' ' || c == '.') continue;
    out += allowed_in_dos_name(c) ? static_cast<char>(c) : '_';
  }
  return upper_ascii(out);
}

// An alias without its hash digits: its first character and its extension.
DosName alias_without_hash(std::string_view host_name) {
  std::string_view base = host_name, ext;
  if (auto dot = host_name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    base = host_name.substr(0, dot);
    ext = host_name.substr(dot + 1);
  }
  std::string b = alias_part(base), e = alias_part(ext);
  if (e.size() > 3) e.resize(3);
  return DosName{b.empty() ? std::string("_") : b.substr(0, 1), e};
}

DosName make_alias(std::string_view host_name) {
  DosName alias = alias_without_hash(host_name);
  char digits[8];
  std::uint32_t hash = current_hash ? current_hash(host_name) : alias_hash(host_name);
  std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(hash & 0xFFFFFF));
  alias.base += std::string("~") + digits;
  return alias;
}

bool has_alias_shape(const DosName& name) {
  return name.base.size() == 8 && name.base[1] == '~';
}

// Whether `name` is the alias of host_name; the hash is made only for names
// whose first character and extension fit.
bool is_alias_of(std::string_view host_name, const DosName& name) {
  if (!has_alias_shape(name)) return false;
  DosName start = alias_without_hash(host_name);
  if (start.ext != name.ext || start.base[0] != name.base[0]) return false;
  return make_alias(host_name) == name;
}

// Whether a sibling before host_name in byte order has the same 8.3 form.
bool displaced(std::string_view host_name, const DosName& form,
               const std::vector<std::string>& siblings) {
  for (const std::string& other : siblings) {
    if (other >= host_name) break;
    if (auto f = short_form(other); f && *f == form) return true;
  }
  return false;
}

}  // namespace

bool is_alias_shaped(const DosName& name) {
  return has_alias_shape(name);
}

std::uint32_t alias_hash(std::string_view host_name) {
  auto digest = sha256(host_name);
  return (std::uint32_t{digest[0]} << 16) | (std::uint32_t{digest[1]} << 8) | digest[2];
}

void set_alias_hash(AliasHash hash) {
  current_hash = hash;
}

std::optional<DosName> short_form(std::string_view host_name) {
  if (host_name.empty() || host_name.front() == '.') return std::nullopt;
  std::string_view base = host_name, ext;
  if (auto dot = host_name.find('.'); dot != std::string_view::npos) {
    base = host_name.substr(0, dot);
    ext = host_name.substr(dot + 1);
    if (ext.find('.') != std::string_view::npos) return std::nullopt;
  }
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  for (unsigned char c : base)
    if (!allowed_in_dos_name(c)) return std::nullopt;
  for (unsigned char c : ext)
    if (!allowed_in_dos_name(c)) return std::nullopt;
  return DosName{upper_ascii(base), upper_ascii(ext)};
}

DosName short_name(std::string_view host_name) {
  if (auto sf = short_form(host_name)) return *sf;
  return make_alias(host_name);
}

DosName alias_name(std::string_view host_name) {
  return make_alias(host_name);
}

bool has_short_name(std::string_view host_name, const DosName& name) {
  if (auto sf = short_form(host_name)) return *sf == name;
  return is_alias_of(host_name, name);
}

bool answers_to(std::string_view host_name, const DosName& name,
                const std::vector<std::string>& siblings) {
  auto sf = short_form(host_name);
  if (!sf) return is_alias_of(host_name, name);
  if (*sf == name) return !displaced(host_name, *sf, siblings);
  return is_alias_of(host_name, name) && displaced(host_name, *sf, siblings);
}

bool is_hidden(std::string_view host_name) {
  return !host_name.empty() && host_name.front() == '.' && host_name != "." && host_name != "..";
}

DosName parse_typed_name(std::string_view typed) {
  std::string_view base = typed, ext;
  if (auto dot = typed.find('.'); dot != std::string_view::npos) {
    base = typed.substr(0, dot);
    ext = typed.substr(dot + 1);
  }
  return DosName{upper_ascii(base.substr(0, 8)), upper_ascii(ext.substr(0, 3))};
}

namespace {

// An entry as the view is sorted: the short name's base and extension packed
// big-endian and zero-padded into numbers, which order as the names do (no
// short name holds a zero byte).
struct PackedEntry {
  std::uint64_t base;
  std::uint32_t ext;
  bool is_directory;
  bool plain;  // the name is the host name's 8.3 form
  std::string host_name;
};

template <class Number>
Number packed(std::string_view s) {
  Number n = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i)
    n = static_cast<Number>(n << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0));
  return n;
}

template <class Number>
std::string unpacked(Number n) {
  std::string s;
  for (int shift = 8 * (sizeof(Number) - 1); shift >= 0; shift -= 8)
    if (char c = static_cast<char>(n >> shift & 0xff)) s += c;
  return s;
}

}  // namespace

void visit_dos_view(const std::string& host_dir,
                    const std::function<void(const DosEntry&)>& visit) {
  std::vector<PackedEntry> entries;
  DIR* dir = ::opendir(host_dir.c_str());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  while (dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == ".." || is_hidden(name)) continue;
    // The directory tells most entries' type itself; a link (followed) or an
    // entry of a file system that does not tell is looked at.
    bool is_dir = d->d_type == DT_DIR;
    if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      struct stat st;
      is_dir = ::fstatat(fd, d->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    std::optional<DosName> form = short_form(name);
    DosName dos = form ? *form : make_alias(name);
    entries.push_back({packed<std::uint64_t>(dos.base), packed<std::uint32_t>(dos.ext), is_dir,
                       form.has_value(), std::move(name)});
  }
  ::closedir(dir);
  auto in_order = [](const PackedEntry& a, const PackedEntry& b) {
    return std::tie(a.base, a.ext, a.host_name) < std::tie(b.base, b.ext, b.host_name);
  };
  std::sort(entries.begin(), entries.end(), in_order);
  // Names that differ only in case sit side by side, first in byte order
  // first: that one keeps the 8.3 name, the others take their aliases.
  bool renamed = false;
  const PackedEntry* keeper = nullptr;
  for (PackedEntry& p : entries) {
    if (!p.plain) continue;
    if (keeper && keeper->base == p.base && keeper->ext == p.ext) {
      DosName alias = make_alias(p.host_name);
      p.base = packed<std::uint64_t>(alias.base), p.ext = packed<std::uint32_t>(alias.ext);
      p.plain = false;
      renamed = true;
    } else {
      keeper = &p;
    }
  }
  if (renamed) std::sort(entries.begin(), entries.end(), in_order);
  DosEntry e;
  for (PackedEntry& p : entries) {
    e.host_name = std::move(p.host_name);
    e.dos = DosName{unpacked(p.base), unpacked(p.ext)};
    e.is_directory = p.is_directory;
    visit(e);
  }
}

std::vector<DosEntry> dos_view(const std::string& host_dir) {
  std::vector<DosEntry> entries;
  visit_dos_view(host_dir, [&](const DosEntry& e) { entries.push_back(e); });
  return entries;
}

}  // namespace platform
