// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

// Gives tests a directory of their own and helpers to write, read, age and compare files. TempDir
// and ScopedEnv change state of the whole process, the current directory and the environment, and
// put it back in their destructors, so nested objects have to end in reverse order of creation. A
// test takes contents_of before and after an action and passes both maps to changes_between, which
// puts the differences into words.
TempDir::TempDir(bool enter) : entered_(enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qor-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the six X's in place, so it needs a writable buffer ended
  // by a null.
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
  if (enter) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The process leaves the directory before it is removed, and the error code keeps a failure from
  // throwing out of the destructor.
  if (entered_) std::filesystem::current_path(previous_, ec);
  // Read-only files and directories made by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The walk enters a directory only at the next increment, so the rights added here come in
    // time for it. With nofollow a link's target, which may lie outside the tree, keeps its
    // permissions.
    std::filesystem::permissions(
        it->path(), std::filesystem::perms::owner_all,
        std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void make_dir(const std::string& path) {
  std::filesystem::create_directories(path);
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself, so a link whose target is missing still exists.
  return ::lstat(path.c_str(), &st) == 0;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  // Unset and set to an empty string are different states, and the flag lets the destructor
  // restore either one.
  had_ = old != nullptr;
  if (had_) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool make_hour_old(const std::string& dir) {
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  for (const std::string& name : names_in(dir))
    if (::utimensat(AT_FDCWD, (dir + "/" + name).c_str(), times, 0) != 0) return false;
  return true;
}

bool program_installed(const std::string& program) {
  return std::system(("command -v '" + program + "' > /dev/null 2>&1").c_str()) == 0;
}

std::map<std::string, std::string> contents_of(const std::string& path) {
  // The link itself is judged here, not its target; a path that is neither a regular file nor a
  // directory makes the iterator below throw.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
    return {{path, read_file(path)}};
  std::map<std::string, std::string> contents;
  for (const auto& e : std::filesystem::directory_iterator(path)) {
    // is_regular_file follows links, so without the second test a link to a file would be read as
    // one.
    const bool file = e.is_regular_file() && !e.is_symlink();
    contents[e.path().filename().string()] = file ? read_file(e.path().string()) : "(not a file)";
  }
  return contents;
}

std::string changes_between(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old == before.end())
      changes += ", " + name + " left behind";
    else if (old->second != bytes)
      changes += ", " + name + " changed";
  }
  // Names only in the older map are found by this second pass. With A and B before, and a changed
  // A and a new C after, the text is ", A changed, C left behind, B gone".
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changes += ", " + name + " gone";
  return changes;
}

}  // namespace testing_support
