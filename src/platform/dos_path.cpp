// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace platform {

namespace {

// Turns DOS paths into host paths: a drive letter or leading separator picks the starting
// directory, then each component is matched against the entries of the directory reached so far.
// resolve and resolve_one share this walk, and a strict flag decides whether several entries
// answering alike are settled by order or reported as a clash. The drive map is one process-wide
// object, built from the environment on first use, so replacing it affects only paths resolved
// afterwards.
DriveMap& current_map() {
  static DriveMap map = DriveMap::from_environment();
  return map;
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as an
  // existing name.
  return ::lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The names of dir's entries that `wanted` takes, in host-name order.
template <class Wanted>
std::vector<std::string> host_names_where(const std::string& dir, Wanted wanted) {
  std::vector<std::string> names;
  // An empty dir means the current directory. One that cannot be opened yields no names, so the
  // component ends up kept as written.
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string_view name = e->d_name;
      if (name != "." && name != ".." && wanted(name)) names.emplace_back(name);
    }
    ::closedir(d);
  }
  // readdir promises no order; both the choice of the first match and answers_to depend on this
  // byte order.
  std::sort(names.begin(), names.end());
  return names;
}

// Whether the host name's own 8.3 form is `typed`; most names are ruled out
// by their length alone (the form is the name, or the name without a final dot).
bool short_form_is(std::string_view name, const DosName& typed) {
  const std::size_t plain = typed.base.size() + (typed.ext.empty() ? 0 : typed.ext.size() + 1);
  if (name.size() != plain && name.size() != plain + 1) return false;
  const std::optional<DosName> form = short_form(name);
  return form && *form == typed;
}

struct ComponentMatch {
  std::string name;    // the host name, or the component itself when nothing matches
  bool clash = false;  // more than one host entry answers to the component
};

// The host entry of dir that a DOS component names. A component that is a DOS
// name reaches the entry whose short name it is; any other (a long name, one
// with a leading dot) reaches the entry of exactly that name, or else the one
// entry of that name in another case. Strictly, two entries that answer
// alike are a clash; otherwise the exact name, then the first in host-name
// order, is taken.
ComponentMatch match_component(const std::string& dir, const std::string& component, bool strict) {
  if (component == "." || component == "..") return {component};
  if (!strict && exists(join(dir, component))) return {component};
  auto pick = [&](const std::vector<std::string>& found) -> std::optional<ComponentMatch> {
    if (found.empty()) return std::nullopt;
    if (found.size() == 1) return ComponentMatch{found.front()};
    return ComponentMatch{strict ? component : found.front(), strict};
  };
  if (!short_form(component)) {
    if (exists(join(dir, component))) return {component};
    std::vector<std::string> other_case = host_names_where(dir, [&](std::string_view name) {
      return name.size() == component.size() &&
             ::strncasecmp(name.data(), component.data(), name.size()) == 0;
    });
    if (auto m = pick(other_case)) return *m;
  }
  DosName typed = parse_typed_name(component);
  if (typed.base.empty()) return {component};
  // A long name's alias answers only to a name of an alias's shape; any other
  // is answered to by the names whose own 8.3 form it is, and only those can
  // come before each other in case: the rest of a big folder is passed over.
  const bool alias = is_alias_shaped(typed);
  // The name in capitals is the first in byte order of the names of one 8.3
  // form, so when it is there it is the one that answers.
  if (!alias) {
    const std::string capitals = typed.ext.empty() ? typed.base : typed.base + "." + typed.ext;
    if (exists(join(dir, capitals))) return {capitals};
  }
  const std::vector<std::string> visible = host_names_where(dir, [&](std::string_view name) {
    return !is_hidden(name) && (alias || short_form_is(name, typed));
  });
  std::vector<std::string> answering;
  for (const std::string& name : visible)
    if (answers_to(name, typed, visible)) answering.push_back(name);
  if (auto m = pick(answering)) return *m;
  return {component};
}

struct Resolution {
  std::string path;
  bool clash = false;
};

Resolution resolve_path(std::string_view dos_path, bool strict) {
  std::string base;
  std::string_view rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = upper_ascii(rest[0]);
    std::string root = (letter >= 'A' && letter <= 'Z') ? current_map().root(letter) : "";
    if (root.empty()) throw UnmappedDrive(letter, std::string(dos_path));
    if (!is_directory(root))
      throw DosError(code::kDiskNotReady, "drive " + std::string(1, letter) + ": " + root);
    base = root;
    rest.remove_prefix(2);
  } else if (!rest.empty() && is_separator(rest.front())) {
    base = current_map().root('C');
  }

  std::vector<std::string> components;
  std::string part;
  for (char c : rest) {
    if (is_separator(c)) {
      if (!part.empty()) components.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) components.push_back(std::move(part));

  Resolution r{base};
  for (const std::string& component : components) {
    ComponentMatch m = match_component(r.path, component, strict);
    r.clash = r.clash || m.clash;
    r.path = join(r.path, m.name);
  }
  if (r.path.empty()) r.path = ".";
  return r;
}

}  // namespace

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

std::string host_path_in(const std::string& dir, const std::string& name) {
  return join(dir, match_component(dir, name, false).name);
}

DriveMap DriveMap::parse(std::string_view mapping) {
  DriveMap map;
  while (!mapping.empty()) {
    auto semi = mapping.find(';');
    std::string_view item = mapping.substr(0, semi);
    mapping = semi == std::string_view::npos ? std::string_view() : mapping.substr(semi + 1);
    auto eq = item.find('=');
    // For "C=/srv/bbs" the "=" is at index 1 and the root starts at index 2. An item with a longer
    // key or an empty root ("C=") is skipped.
    if (eq != 1 || item.size() < 3) continue;
    char letter = upper_ascii(item[0]);
    if (letter < 'A' || letter > 'Z') continue;
    // When a letter is given twice, the later item wins.
    map.roots_[letter] = std::string(item.substr(2));
  }
  return map;
}

DriveMap DriveMap::from_environment() {
  const char* mapping = std::getenv("QORMGR_DRIVES");
  return parse(mapping ? mapping : "");
}

std::string DriveMap::root(char letter) const {
  letter = upper_ascii(letter);
  if (auto it = roots_.find(letter); it != roots_.end()) return it->second;
  if (letter == 'C') return "/";
  return {};
}

void set_drive_map(DriveMap map) {
  current_map() = std::move(map);
}
const DriveMap& drive_map() {
  return current_map();
}

std::string resolve(std::string_view dos_path) {
  return resolve_path(dos_path, false).path;
}

std::optional<std::string> resolve_one(std::string_view dos_path) {
  Resolution r = resolve_path(dos_path, true);
  // Only a clash gives an empty result; drive errors still leave as DosError.
  if (r.clash) return std::nullopt;
  return r.path;
}

std::string dos_join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // "C:\BBS" gains a separator, while "A:" does not and gives "A:NAME"; an empty dir leaves the
  // name alone.
  if (!out.empty() && !is_separator(out.back()) && out.back() != ':') out += '\\';
  out += name;
  return out;
}

std::string dos_directory_part(std::string_view dos_path) {
  auto pos = dos_path.find_last_of("\\/");
  if (pos == std::string_view::npos) return {};
  return std::string(dos_path.substr(0, pos + 1));
}

bool is_dos_directory(const std::string& dos_path) {
  try {
    struct stat st;
    return ::stat(resolve(dos_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace platform
