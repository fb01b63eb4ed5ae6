#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace platform {

namespace {

bool allowed_in_dos_name(unsigned char c) {
  if (c >= 128) return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// Characters kept in an alias: the allowed ones; spaces and dots are dropped,
// anything else becomes an underscore.
std::string alias_part(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == ' ' || c == '.') continue;
    out += allowed_in_dos_name(c) ? static_cast<char>(c) : '_';
  }
  return upper(out);
}

DosName make_alias(std::string_view host_name, int number) {
  std::string_view name = host_name;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  std::string_view base = name, ext;
  if (auto dot = name.find_last_of('.'); dot != std::string_view::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  std::string b = alias_part(base), e = alias_part(ext);
  if (b.empty()) b = "_";
  std::string tail = "~" + std::to_string(number);
  if (b.size() + tail.size() > 8) b.resize(8 - tail.size());
  if (e.size() > 3) e.resize(3);
  return DosName{b + tail, e};
}

}  // namespace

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
  return DosName{upper(base), upper(ext)};
}

DosName parse_typed_name(std::string_view typed) {
  std::string_view base = typed, ext;
  if (auto dot = typed.find('.'); dot != std::string_view::npos) {
    base = typed.substr(0, dot);
    ext = typed.substr(dot + 1);
  }
  return DosName{upper(base.substr(0, 8)), upper(ext.substr(0, 3))};
}

std::vector<DosEntry> dos_view(const std::string& host_dir) {
  std::vector<DosEntry> entries;
  DIR* dir = ::opendir(host_dir.c_str());
  if (!dir) return entries;
  std::vector<std::pair<std::string, bool>> names;
  while (dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool is_dir = ::stat((host_dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    names.emplace_back(std::move(name), is_dir);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());

  std::set<std::string> taken;
  std::vector<std::pair<std::string, bool>> need_alias;
  for (auto& [name, is_dir] : names) {
    auto sf = short_form(name);
    if (sf && taken.insert(sf->text()).second) {
      entries.push_back({name, *sf, is_dir});
    } else {
      need_alias.emplace_back(name, is_dir);
    }
  }
  for (auto& [name, is_dir] : need_alias) {
    for (int n = 1;; ++n) {
      DosName alias = make_alias(name, n);
      if (taken.insert(alias.text()).second) {
        entries.push_back({name, alias, is_dir});
        break;
      }
    }
  }
  std::sort(entries.begin(), entries.end(), [](const DosEntry& a, const DosEntry& b) {
    return std::tie(a.dos.base, a.dos.ext) < std::tie(b.dos.base, b.dos.ext);
  });
  return entries;
}

}  // namespace platform
