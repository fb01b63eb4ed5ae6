// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary directory that the test works in; removed with everything in it
// when the test ends, and the previous current directory restored.

#include <map>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
  bool entered_;
};

void write_file(const std::string& path, const std::string& bytes);
// The lines, each ended by CR LF, as the manager writes them.
std::string crlf(const std::vector<std::string>& lines);
std::string read_file(const std::string& path);
void make_dir(const std::string& path);
bool exists(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& dir);
// Every entry of the directory an hour old, as files settled long ago are;
// false when one could not be changed.
bool make_hour_old(const std::string& dir);
// Whether a program of that name is on PATH.
bool program_installed(const std::string& program);
// The bytes of each entry of a directory by name ("(not a file)" for what is
// not a regular file); of a regular file, its bytes under its path.
std::map<std::string, std::string> contents_of(const std::string& path);
// What differs between two such snapshots ("NAME left behind", "NAME changed",
// "NAME gone", each after ", "); empty when nothing does.
std::string changes_between(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after);
// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::string old_;
  bool had_;
};

}  // namespace testing_support
