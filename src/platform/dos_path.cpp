#include "platform/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace platform {

namespace {

DriveMap& current_map() {
  static DriveMap map = DriveMap::from_environment();
  return map;
}

char upper_letter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool exists(const std::string& path) {
  struct stat st;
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

// The existing host name under dir for a DOS component, or the component
// itself when nothing matches.
std::string match_component(const std::string& dir, const std::string& component) {
  const std::string lookup_dir = dir.empty() ? "." : dir;
  if (exists(join(dir, component))) return component;
  std::vector<std::string> matches;
  if (DIR* d = ::opendir(lookup_dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, component.c_str()) == 0) matches.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  if (!matches.empty()) {
    std::sort(matches.begin(), matches.end());
    return matches.front();
  }
  if (component == "." || component == "..") return component;
  DosName typed = parse_typed_name(component);
  for (const DosEntry& entry : dos_view(lookup_dir)) {
    if (entry.dos == typed) return entry.host_name;
  }
  return component;
}

}  // namespace

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

std::string host_path_in(const std::string& dir, const std::string& name) {
  return join(dir, match_component(dir, name));
}

DriveMap DriveMap::parse(std::string_view mapping) {
  DriveMap map;
  while (!mapping.empty()) {
    auto semi = mapping.find(';');
    std::string_view item = mapping.substr(0, semi);
    mapping = semi == std::string_view::npos ? std::string_view() : mapping.substr(semi + 1);
    auto eq = item.find('=');
    if (eq != 1 || item.size() < 3) continue;
    char letter = upper_letter(item[0]);
    if (letter < 'A' || letter > 'Z') continue;
    map.roots_[letter] = std::string(item.substr(2));
  }
  return map;
}

DriveMap DriveMap::from_environment() {
  const char* mapping = std::getenv("QORMGR_DRIVES");
  return parse(mapping ? mapping : "");
}

std::string DriveMap::root(char letter) const {
  letter = upper_letter(letter);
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
  std::string base;
  std::string_view rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = upper_letter(rest[0]);
    std::string root = (letter >= 'A' && letter <= 'Z') ? current_map().root(letter) : "";
    if (root.empty()) throw DosError(code::kFileNotFound, "no drive " + std::string(1, rest[0]));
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

  std::string path = base;
  for (const std::string& component : components) {
    path = join(path, match_component(path, component));
  }
  if (path.empty()) path = ".";
  return path;
}

std::string dos_join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && !is_separator(out.back()) && out.back() != ':') out += '\\';
  out += name;
  return out;
}

std::string dos_directory_part(std::string_view dos_path) {
  auto pos = dos_path.find_last_of("\\/");
  if (pos == std::string_view::npos) return {};
  return std::string(dos_path.substr(0, pos + 1));
}

}  // namespace platform
